/*
 * Fails the level as drowned once an object on the player car's layer enters the trigger. The
 * entry handler stops the player, clears the camera's target and starts a coroutine that widens
 * the camera's distance and height, waits a second and then reports the failure to the UI
 * controller. The coroutine keeps its progress in the component's fields, so two must not overlap;
 * the _once flag sees to that.
 */
#include "level/WaterTrigger.h"

#include "camera/CameraMove.h"
#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/FailureStop.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"

void WaterTrigger::OnTriggerEnter(Collider& other) {
    if (_once || !other.gameObject() || other.gameObject()->layer != Layers::PlayerCar) return;
    _once = true;
    StopPlayer();
    // The car sinks out of the shot: the camera stays where it is.
    if (auto* gpm = GamePlayManager::Instance.get())
        if (auto* cam = gpm->CarCameraMove.get()) cam->target = nullptr;
    StartCoroutine(CameraPullBack(0.2f));
}

void WaterTrigger::StopPlayer() { StopPlayerForFailure(); }

Routine WaterTrigger::CameraPullBack(float T) {
    auto* gpm = GamePlayManager::Instance.get();
    Ref<CameraMove> cam = gpm ? gpm->CarCameraMove : Ref<CameraMove>();
    duration = T;
    elapsedTime = 0;
    currentDis = currentHeight = 0;
    if (auto* c = cam.get()) {
        currentDis = c->DistanceDefault;
        currentHeight = c->UpDefault;
    }
    targetDis = currentDis + 30;
    targetHeight = currentHeight + 15;
    const ChaseCameraPullBack chase = ChaseCameraPullBack::Begin();
    while (elapsedTime < duration) {
        co_await end_of_frame();
        elapsedTime += Time::deltaTime;
        const float t = Mathf::Clamp01(elapsedTime / duration);
        if (auto* c = cam.get()) {
            // Worked out from the stored start values, not added per frame: at t = 0.5 the camera
            // is 15 farther and 7.5 higher whatever the frame rate.
            c->DistanceDefault = currentDis + 30 * t;
            c->UpDefault = currentHeight + 15 * t;
        }
        chase.Apply(t);
    }
    if (auto* c = cam.get()) {
        c->DistanceDefault = targetDis;
        c->UpDefault = targetHeight;
    }
    chase.Apply(1);
    co_await wait_seconds(1);
    // A win that lands during the pull-back or the wait stands.
    if (auto* ui = UiManager::instance.get(); ui && !ui->isLevelComplete) ui->LevelFail(FailReason::Drowned);
}

/*
 * Loses the level the first time a vehicle touches this object, whether through a trigger or a
 * solid collision. Both entry points share one latch and lead to Fail, which explodes the active
 * car, stops the player and starts the camera coroutine. That coroutine opens the fail screen when
 * it ends, about two seconds after the touch.
 */
#include "level/FallCollisionFail.h"

#include "camera/CameraMove.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/FailureStop.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"

namespace {
bool IsVehicle(const GameObject* go) { return go && go->GetComponentInParent<VehicleController>(); }
}  // namespace

void FallCollisionFail::OnTriggerEnter(Collider& other) {
    if (_once || !IsVehicle(other.gameObject())) return;
    // Latched before Fail, so further wheels or panels touching do not start a second explosion
    // and pull-back.
    _once = true;
    Fail("collionground");
}

void FallCollisionFail::OnCollisionEnter(Collision& collision) {
    // The collider's own object: a wheel or panel under the car finds the car above it.
    GameObject* go = collision.collider ? collision.collider->gameObject() : collision.gameObject;
    if (_once || !IsVehicle(go)) return;
    _once = true;
    Fail("colliongroundColider");
}

void FallCollisionFail::Fail(std::string_view label) {
    if (auto* health = ActivePlayerCarHealth()) {
        Debug::Log("car explodes: " + std::string(label));
        health->ExplodeCar(label, 0.5f);
    }
    if (auto* sound = OffSound.get()) sound->SetActive(false);
    StopPlayer();
    StartCoroutine(CameraPullBack(1));
}

void FallCollisionFail::StopPlayer() { StopPlayerForFailure(); }

Routine FallCollisionFail::CameraPullBack(float T) {
    auto* gpm = GamePlayManager::Instance.get();
    Ref<CameraMove> cam = gpm ? gpm->CarCameraMove : Ref<CameraMove>();
    float d = 0, h = 0;
    if (auto* c = cam.get()) {
        // The starting values are read once and each frame's offset is added to them, not to the
        // current ones, so the offsets do not pile up: halfway, the camera is 15 further and 7.5
        // higher.
        d = c->DistanceDefault;
        h = c->UpDefault;
    }
    float elapsed = 0;
    while (elapsed < T) {
        co_await end_of_frame();
        elapsed += Time::deltaTime;
        const float t = Mathf::Clamp01(elapsed / T);
        if (auto* c = cam.get()) {
            c->DistanceDefault = d + 30 * t;
            c->UpDefault = h + 15 * t;
        }
    }
    // With T at 0 or below the loop never runs, and this alone puts the camera at its end
    // position.
    if (auto* c = cam.get()) {
        c->DistanceDefault = d + 30;
        c->UpDefault = h + 15;
    }
    co_await wait_seconds(1);
    // Looked up only after the wait, as the UI may have changed meanwhile; a level already
    // completed is not turned into a loss.
    if (auto* ui = UiManager::instance.get(); ui && !ui->isLevelComplete) ui->LevelFail();
}

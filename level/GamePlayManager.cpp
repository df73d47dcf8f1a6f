/*
 * Records the car in play and prepares cars for the different kinds of level. SetPlayerSettings
 * and SetPlayerSettingsForDemolish store the car, null included, and finish by starting
 * EnableCarDamage; SetCarForDrive stores nothing itself, but runs the car's own setup and points a
 * camera at it. Separately, Start sets off an asset sweep that repeats by name through OnMessage.
 */
#include "level/GamePlayManager.h"

#include "camera/CameraMove.h"
#include "camera/CustomCameraAngle.h"
#include "core/PrefsManager.h"
#include "damage/TVX_Damage.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

namespace {
const StaticReset kStatics([] { GamePlayManager::Instance.reset(); });
}  // namespace

void GamePlayManager::Awake() { Instance = this; }

void GamePlayManager::Start() {
    UnloadUnusedAssetsPeriodically();
    // The repeat first fires after 60 seconds, so the direct call above supplies the sweep at
    // second 0.
    InvokeRepeating("UnloadUnusedAssetsPeriodically", 60, 60);
}

void GamePlayManager::SetPlayerSettings(TVX_CarController* CurrentCar, bool customAngle, bool EnableTvxCam) {
    activePlayerVehicle = CurrentCar;
    if (!CurrentCar) {
        Debug::LogWarning("SetPlayerSettings without a car");
        return;
    }
    if (auto* angle = CurrentCar->thisCarCustomCarAngle.get(); angle && customAngle) {
        angle->enabled = true;
        angle->setCamera();
    }
    if (EnableTvxCam)
        if (auto* chase = TVX_Camera_.get()) {
            // The target is set before the camera object is activated, so it does not start on an
            // earlier car.
            if (auto* cam = chase->camera.get()) cam->SetTarget(CurrentCar->gameObject());
            chase->gameObject()->SetActive(true);
        }
    CarShadow* shadow = CurrentCar->ThisCarShaddow.get();
    if (!shadow) shadow = CurrentCar->GetComponent<CarShadow>();
    if (shadow) shadow->enabled = true;
    CurrentCar->enabled = true;
    StartCoroutine(EnableCarDamage(CurrentCar));
}

void GamePlayManager::SetPlayerSettingsForDemolish(TVX_CarController* CurrentCar) {
    activePlayerVehicle = CurrentCar;
    if (!CurrentCar) return;
    // The controller's own body is preferred; the car's component serves when the controller or
    // its body is missing.
    Rigidbody* rb = CurrentCar->controller.get() ? CurrentCar->controller.get()->rigid.get() : nullptr;
    if (!rb) rb = CurrentCar->GetComponent<Rigidbody>();
    if (rb) rb->mass = 1000;
    // A static setting: it affects every vehicle and stays off until something turns it on again.
    VehicleSettings::useSkidmarks = false;
    StartCoroutine(EnableCarDamage(CurrentCar));
}

void GamePlayManager::SetCarForDrive(TVX_CarController* newCar) {
    if (!newCar) return;
    newCar->SetCarForDrive();
    // Arena mode uses the chase camera or none; a missing one does not fall back to CarCameraMove.
    if (PrefsManager::GetGameMode() == PrefsManager::ArenaMode) {
        if (auto* chase = TVX_Camera_.get())
            if (auto* cam = chase->camera.get()) cam->SetTarget(newCar->gameObject());
    } else if (auto* follow = CarCameraMove.get()) {
        follow->target = newCar->transform();
    }
}

void GamePlayManager::UnloadUnusedAssetsPeriodically() { StartCoroutine(UnloadAssets()); }

bool GamePlayManager::OnMessage(std::string_view name) {
    // Must match the string passed to InvokeRepeating in Start, which the compiler cannot check.
    if (name == "UnloadUnusedAssetsPeriodically") {
        UnloadUnusedAssetsPeriodically();
        return true;
    }
    return false;
}

Routine GamePlayManager::EnableCarDamage(Ref<TVX_CarController> car) {
    co_await wait_seconds(0);
    // Held as a Ref and tested after the wait, so a car that has gone meanwhile is skipped.
    if (auto* c = car.get()) {
        TVX_Damage* damage = c->thisCarDamage.get();
        if (!damage) damage = c->GetComponent<TVX_Damage>();
        if (damage) damage->enabled = true;
    }
}

Routine GamePlayManager::UnloadAssets() {
    // Named assets live for the whole run and scene objects go with their
    // scene, so the sweep has nothing to free yet; it keeps its schedule.
    ++unloadSweeps;
    co_await next_frame();
}

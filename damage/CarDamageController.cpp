/*
 * Turns damage reports and lost wheels into HUD state, smoke and one final explosion. DamageCar
 * and WheelBroken both lead to ExplodeCar, which shows the wreck and starts delayed routines for
 * wreck physics, camera pull-back and the outcome: a new car in the arena, a level failure
 * elsewhere. After a wait the routines fetch managers and scene objects afresh, since these may
 * have gone or changed. Repair clears the damage and the effects but leaves the explosion flags
 * and the wheel count as they are.
 */
#include "damage/CarDamageController.h"

#include <algorithm>

#include "camera/CameraDemolishSC.h"
#include "camera/CameraMove.h"
#include "camera/CameraShaker.h"
#include "core/PrefsManager.h"
#include "core/Utils.h"
#include "damage/TVX_Damage.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/FailureStop.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

namespace {
const Color kGreen(0, 1, 0, 1);
const Color kRed(1, 0, 0, 1);
const Color kWhite(1, 1, 1, 1);

bool IsMode(const std::string& mode) { return PrefsManager::GetGameMode() == mode; }

GamePlayManager* Gameplay() { return GamePlayManager::Instance.get(); }

void HealthColour(UiManager* ui, Color c) {
    if (auto* image = ui ? ui->carhealthimage.get() : nullptr) image->color = c;
}

void ChaseShaker(bool on) {
    auto* gpm = Gameplay();
    auto* chase = gpm ? gpm->TVX_Camera_.get() : nullptr;
    if (!chase) return;
    auto* shaker = chase->GetComponent<CameraShaker>();
    if (!shaker)
        if (auto* cam = chase->camera.get()) shaker = cam->GetComponent<CameraShaker>();
    if (shaker) shaker->enabled = on;
}

Rigidbody* BodyOf(TVX_CarController* car) {
    if (!car) return nullptr;
    // The vehicle controller's own body wins; the component on the car object is the fallback.
    if (auto* vc = car->controller.get())
        if (auto* rb = vc->rigid.get()) return rb;
    return car->GetComponent<Rigidbody>();
}
}  // namespace

TVX_CarController* CarDamageController::Car() const {
    // The search starts at the parent, so a car component on this object itself is not considered.
    if (Transform* up = transform()->parent())
        if (auto* own = up->gameObject()->GetComponentInParent<TVX_CarController>()) return own;
    auto* gpm = Gameplay();
    return gpm ? gpm->activePlayerVehicle.get() : nullptr;
}

void CarDamageController::ShowRepairButton(bool show) {
    auto* ui = UiManager::instance.get();
    auto* button = ui ? ui->repairBtn.get() : nullptr;
    if (!button) return;
    button->SetActive(show);
    if (auto* anim = button->GetComponent<Animation>()) {
        if (show)
            anim->Play();
        else
            anim->Stop();
    }
}

void CarDamageController::OnEnable() {
    if (!UiManager::instance.get()) return;
    // Both calls are needed when the object is switched on again: CheckDamage sets the button and
    // colour, and DamageCar(0) brings smoke and percentage in line with the stored total without
    // adding to it.
    CheckDamage();
    DamageCar(0);
}

void CarDamageController::CheckDamage() {
    auto* ui = UiManager::instance.get();
    if (!ui) return;
    const bool urgent = totalDamage >= 100;
    if (!urgent) {
        Show(ui->warning, false);
        Show(ui->missWheel, false);
    }
    ShowRepairButton(urgent);
    if (auto* button = ui->repairBtn.get()) {
        if (button->transform()->childCount() > 1)
            button->transform()->GetChild(1)->gameObject()->SetActive(urgent);
        if (auto* image = button->GetComponent<Image>()) image->color = urgent ? kRed : kWhite;
    }
    HealthColour(ui, urgent ? kRed : kGreen);
}

void CarDamageController::DamageCar(float _damage) {
    // Demolition levels are about the others' cars: the player's takes no health damage.
    if (IsMode(PrefsManager::DemolitionMode)) return;
    auto* ui = UiManager::instance.get();
    // Damage after completion is not even added, so a late hit cannot blow up the car in a
    // finished level.
    if (ui && ui->isLevelComplete) return;

    totalDamage += _damage;
    if (totalDamage < 100) {
        if (auto* anim = ui ? ui->carhealthAnim.get() : nullptr) anim->Play();
    }
    // The stages build on each other rather than excluding one another. A total going from 90 to
    // 160 passes both this block and the next, which swaps the light smoke for the heavy one; the
    // HUD then shows 100 - 160 / 2 = 20%.
    if (totalDamage >= 100) {
        Show(smokeFx, true);
        ShowRepairButton(true);
        HealthColour(ui, kRed);
    }
    if (totalDamage >= 150) {
        Show(smokeFx, false);
        Show(smoke2Fx, true);
        if (ui) {
            Show(ui->warning, true);
            Show(ui->missWheel, false);
        }
        HealthColour(ui, kRed);
    }
    // Comes after the smoke stages because ExplodeCar hides both smokes; the other way round, the
    // heavy smoke would be shown again over the explosion.
    if (totalDamage >= 200 && !isSingleCall) {
        ExplodeCar("damge>200", 0.5f);
        isSingleCall = true;
        // Stays on until ResetCar, started inside ExplodeCar, turns it off 3 s later.
        if (IsMode(PrefsManager::ArenaMode)) ChaseShaker(true);
    }
    healthPercentage = CalculateHealthPercentage();
    UpdateHealthUI();
}

void CarDamageController::UpdateHealthUI() {
    auto* ui = UiManager::instance.get();
    if (auto* text = ui ? ui->CarHealth.get() : nullptr)
        text->text = Utils::FormatFixed(healthPercentage, 0) + "%";
}

// A damage range of 200 maps to a health range of 100, so 50 damage costs 25 points and totals
// above 200 stay at 0.
float CarDamageController::CalculateHealthPercentage() { return std::max(0.0f, 100 - totalDamage / 2); }

void CarDamageController::WheelBroken() {
    if (IsMode(PrefsManager::DemolitionMode)) return;
    auto* ui = UiManager::instance.get();
    if (ui && ui->isLevelComplete) return;
    // The first lost wheel brings a warning and a repair offer; the next one explodes the car
    // whatever totalDamage says, even after a repair, because the count is kept.
    if (brokenWheelCount == 0) {
        brokenWheelCount = 1;
        if (ui) {
            Show(ui->missWheel, true);
            Show(ui->warning, false);
        }
        ShowRepairButton(true);
        HealthColour(ui, kRed);
        return;
    }
    ExplodeCar("wheel broke", 0.5f);
}

void CarDamageController::ExplodeCar(std::string_view from, float CameraDuration) {
    // A lost wheel after the explosion, or a trigger on top of the damage, must
    // not spawn a second car or give the wreck a second body.
    if (exploded) return;
    exploded = true;
    Debug::Log("car blown up: " + std::string(from));

    auto* ui = UiManager::instance.get();
    if (ui) {
        Show(ui->warning, false);
        Show(ui->missWheel, false);
        for (auto& b : ui->uiButtons) Show(b, false);
    }
    Show(smokeFx, false);
    Show(smoke2Fx, false);
    if (CameraFarCheck)
        if (auto* b = blast.get()) {
            b->SetActive(true);
            // Unparented with its world pose kept, so hiding or moving the car no longer affects
            // the blast.
            b->transform()->SetParent(nullptr, true);
        }
    Show(explodeFx, true);
    Show(Wind, false);

    TVX_CarController* car = Car();
    if (auto* damage = car ? car->thisCarDamage.get() : nullptr) damage->DetachAllParts();

    if (DestroyedCar.get()) {
        for (auto& part : ActiveCarparts) Show(part, false);
        Show(DestroyedCar, true);
        // Holds the intact car in place while the wreck gets its own body in Destroycarphysics.
        if (auto* rb = BodyOf(car)) rb->isKinematic = true;
        StartCoroutine(Destroycarphysics());
    }

    // The arena leaves here, with a respawn in place of the pull-back and failure below.
    if (IsMode(PrefsManager::ArenaMode)) {
        StartCoroutine(ResetCar());
        return;
    }
    // Skipped if a trigger or another routine has already moved the camera. In demolition mode
    // this point is reached through outside calls to ExplodeCar, because DamageCar and WheelBroken
    // return early there.
    if (!CameraFarCheck && !cameraIsFar) {
        if (IsMode(PrefsManager::CareerMode))
            StartCoroutine(CameraFarEffect(CameraDuration, 0, 0, false));
        else if (IsMode(PrefsManager::DemolitionMode))
            StartCoroutine(camPosFar(0.5f));
        else if (IsMode(PrefsManager::OpenWorld))
            StartCoroutine(CameraFarEffect(1, 0, 0, false));
    }
    StartCoroutine(FailDelay());
}

void CarDamageController::Repair() {
    // Raises a request flag; no mesh is restored within this call.
    if (auto* car = Car())
        if (auto* damage = car->thisCarDamage.get()) damage->repairNow = true;
    // Zeroed before CheckDamage runs at the end, which derives the button and the colour from it.
    totalDamage = 0;
    if (auto* ui = UiManager::instance.get()) {
        Show(ui->warning, false);
        Show(ui->missWheel, false);
    }
    Show(smokeFx, false);
    Show(smoke2Fx, false);
    Show(explodeFx, false);
    ShowRepairButton(false);
    healthPercentage = 100;
    UpdateHealthUI();
    CheckDamage();
}

void CarDamageController::NosStatus(bool Status) { Show(nosFx, Status); }

void CarDamageController::farEffect(float dur) { StartCoroutine(CameraFarEffect(dur, 0, 0, false)); }

void CarDamageController::CameraFarwrapper(float dur) {
    if (gameObject()->activeInHierarchy()) StartCoroutine(camerafinalpos(dur));
}

Routine CarDamageController::Destroycarphysics() {
    co_await wait_seconds(0.7f);
    auto* wreck = DestroyedCar.get();
    if (!wreck) co_return;
    Rigidbody* carBody = BodyOf(Car());
    // The hidden intact car (and any panel still on it) stays where it stopped; it must not hold the wreck
    // up.
    if (carBody)
        for (auto* c : carBody->gameObject()->GetComponentsInChildren<Collider>())
            if (!c->transform()->IsChildOf(wreck->transform())) c->enabled = false;
    if (!wreck->GetComponent<Rigidbody>()) {
        auto* rb = wreck->AddComponent<Rigidbody>();
        rb->mass = carBody ? carBody->mass : 1000;
        rb->angularDrag = 0.5f;
        if (carBody) {
            rb->SetVelocity(carBody->velocity());
        }
    }
    // The world pose is kept, so the wreck moves on from where it stands and no longer follows the
    // car.
    wreck->transform()->SetParent(nullptr, true);
}

Routine CarDamageController::FailDelay() {
    co_await wait_seconds(3);
    auto* ui = UiManager::instance.get();
    if (!ui || ui->isLevelComplete) co_return;
    StopPlayerForFailure();
    ui->LevelFail();
}

Routine CarDamageController::ResetCar() {
    auto* gpm = Gameplay();
    if (auto* chase = gpm ? gpm->TVX_Camera_.get() : nullptr)
        if (auto* cam = chase->camera.get()) {
            // Cleared before the wait, so the camera lets go of the old car while the new one is
            // pending.
            cam->target = nullptr;
            cam->playerCar = nullptr;
        }
    if (auto* rb = BodyOf(Car())) rb->isKinematic = true;
    co_await wait_seconds(3);
    if (auto* ui = UiManager::instance.get())
        for (auto& b : ui->uiButtons) Show(b, true);
    if (auto* wreck = DestroyedCar.get()) Object::Destroy(wreck);
    ChaseShaker(false);
    if (auto* lm = LevelManager::instance.get()) lm->InstantiateCar();
}

Routine CarDamageController::CameraFarEffect(float dur, float, float, bool) {
    // The wreck slows down while the camera pulls away.
    if (auto* rb = BodyOf(Car())) rb->drag = 3;
    co_await wait_seconds(dur);
    auto* gpm = Gameplay();
    if (!gpm) co_return;
    if (IsMode(PrefsManager::CareerMode)) {
        if (auto* chase = gpm->TVX_Camera_.get()) chase->OnCarBlast();
    } else if (auto* cam = gpm->CarCameraMove.get()) {
        cam->OnCarBlast();
    }
}

Routine CarDamageController::camPosFar(float dur) {
    // Set before the first frame of movement, so an explosion during the pull-back does not start
    // another.
    cameraIsFar = true;
    auto* gpm = Gameplay();
    Ref<CameraDemolishSC> demolish = gpm ? gpm->DemolishLevelCamera : Ref<CameraDemolishSC>();
    const float start = demolish.get() ? demolish.get()->cameraOffset.y : 0;
    float elapsed = 0;
    while (elapsed < dur) {
        // Height moves from its start value toward 18 in proportion to time: from 8 over 0.5 s it
        // stands at 8 + 0.5 * 10 = 13 after 0.25 s. The camera is looked up each frame since it
        // may vanish meanwhile.
        if (auto* d = demolish.get())
            d->cameraOffset.y = start + Mathf::Clamp01(elapsed / dur) * (18 - start);
        elapsed += Time::deltaTime;
        co_await end_of_frame();
    }
    gpm = Gameplay();
    if (auto* cam = gpm ? gpm->CarCameraMove.get() : nullptr)
        if (auto* shaker = cam->GetComponent<CameraShaker>()) shaker->enabled = true;
}

Routine CarDamageController::camerafinalpos(float dur) {
    cameraIsFar = true;
    auto* gpm = Gameplay();
    Ref<CameraMove> cam = gpm ? gpm->CarCameraMove : Ref<CameraMove>();
    auto* c = cam.get();
    if (!c) co_return;
    currentDis = c->DistanceDefault;
    // Relative to the current camera, unlike camPosFar with its fixed 18. Distance 6 becomes 24
    // and height 2 becomes 7; halfway through they are 15 and 4.5.
    targetDis = currentDis + 18;
    currentHeight = c->UpDefault;
    targetHeight = currentHeight + 5;
    duration = dur;
    elapsedTime = 0;
    while (elapsedTime < duration) {
        const float t = Mathf::Clamp01(elapsedTime / duration);
        if (auto* live = cam.get()) {
            live->DistanceDefault = Mathf::Lerp(currentDis, targetDis, t);
            live->UpDefault = Mathf::Lerp(currentHeight, targetHeight, t);
        }
        elapsedTime += Time::deltaTime;
        co_await end_of_frame();
    }
    // The loop's last write falls short of t = 1, so the exact targets are written here. With dur
    // 0 the loop is skipped and the camera jumps straight to them.
    if (auto* live = cam.get()) {
        live->DistanceDefault = targetDis;
        live->UpDefault = targetHeight;
    }
}

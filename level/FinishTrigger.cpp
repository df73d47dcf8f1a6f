/*
 * Ends a level in two timed stages once a vehicle reaches the trigger. The first entry latches,
 * hides the UI buttons and schedules LevelCompleteCall by name, which returns through OnMessage
 * after `delay`. That starts a coroutine which marks the level complete at once and opens the
 * completion screen three seconds later.
 */
#include "level/FinishTrigger.h"

#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/ActiveCar.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

void FinishTrigger::OnTriggerEnter(Collider& other) {
    if (_once) return;
    GameObject* go = other.gameObject();
    // The search climbs through the parents, so a collider on a child part of a vehicle counts;
    // other objects leave the trigger armed.
    if (!go || !go->GetComponentInParent<VehicleController>()) return;
    _once = true;
    if (auto* ui = UiManager::instance.get())
        for (auto& b : ui->uiButtons)
            if (auto* button = b.get()) button->SetActive(false);
    // The chase camera holds its heading while the car rolls out past the line.
    if (auto* gpm = GamePlayManager::Instance.get())
        if (auto* chase = gpm->TVX_Camera_.get())
            if (auto* cam = chase->camera.get()) cam->rotationDamping = 0;
    Invoke("LevelCompleteCall", delay);
}

void FinishTrigger::LevelCompleteCall() {
    // CompletionRoutine sets this flag before its wait, so a repeated call cannot start a second
    // routine.
    if (auto* ui = UiManager::instance.get(); ui && ui->isLevelComplete) return;
    StartCoroutine(CompletionRoutine());
}

bool FinishTrigger::OnMessage(std::string_view name) {
    if (name == "LevelCompleteCall") {
        LevelCompleteCall();
        return true;
    }
    return false;
}

Routine FinishTrigger::CompletionRoutine() {
    if (auto* sound = OffSound.get()) sound->SetActive(false);
    if (auto* ui = UiManager::instance.get()) ui->isLevelComplete = true;
    auto* lm = LevelManager::instance.get();
    // A missing LevelManager counts as not failed.
    if (!(lm && lm->levelfail)) {
        if (auto* health = ActivePlayerCarHealth()) {
            Debug::Log("car explodes: levelComp");
            health->ExplodeCar("levelComp", 0.5f);
        }
    }
    co_await wait_seconds(3);
    // Looked up again, since the UI may have gone during the wait.
    if (auto* ui = UiManager::instance.get()) ui->LevelComplete();
}

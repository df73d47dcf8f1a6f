/*
 * Runs a checkpoint race as a chain: enabling shows gate 0, a gate reports its index to
 * TriggerCheck, and that shows the following gate. A report with no gate after it starts
 * CompletionRoutine, which advances the stored race number, holds the car on its brake drag for a
 * second, then opens the reward screen and hides the car and this object.
 */
#include "missions/CheckPointLevel.h"

#include <string>

#include "core/Constant.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/CheckPointTrigger.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/SafeIndex.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kFinishDrag = 500;
constexpr float kPaySeconds = 1;

// Prefers the controller's own body and falls back to one on the car object; null when neither
// exists.
Rigidbody* BodyOf(TVX_CarController* car) {
    if (!car) return nullptr;
    if (auto* vc = car->controller.get())
        if (auto* rb = vc->rigid.get()) return rb;
    return car->GetComponent<Rigidbody>();
}
}  // namespace

void CheckPointLevel::OnEnable() {
    completing_ = false;
    if (auto* gate = AtRef(Triggers, 0, "CheckPointLevel.Triggers")) gate->gameObject()->SetActive(true);
}

void CheckPointLevel::TriggerCheck(int Index) {
    if (completing_) return;
    // Widened before adding, so the largest int cannot overflow.
    const long long next = static_cast<long long>(Index) + 1;
    if (next < static_cast<long long>(Triggers.size())) {
        if (auto* gate = AtRef(Triggers, next, "CheckPointLevel.Triggers"))
            gate->gameObject()->SetActive(true);
        return;
    }
    completing_ = true;
    StartCoroutine(CompletionRoutine());
}

Routine CheckPointLevel::CompletionRoutine() {
    const int finished = PrefsManager::CPMissionUnlock_();
    if (auto* ui = UiManager::instance.get())
        ui->ModeEvent(Constant::CheckPointMode, ProgressionStatus::Complete, "Complete", finished);
    auto* lm = LevelManager::instance.get();
    const int races = lm ? static_cast<int>(lm->CheckPointMissions.size()) : 0;
    // With 5 races, finishing 3 stores 4 and finishing 4 wraps to 0; without a level manager the
    // count is 0 and 0 is stored.
    PrefsManager::SetCPMissionUnlock_(finished < races - 1 ? finished + 1 : 0);
    Ref<TVX_CarController> car = ActivePlayerCar();
    if (auto* c = Confetti.get()) c->SetActive(true);
    // The driving controls set the drag anew every frame: the finish holds
    // its brake for the whole second, so the car does stop.
    for (float waited = 0; waited < kPaySeconds; waited += Time::deltaTime) {
        // Looked up again each frame, because the car may vanish while the routine waits.
        if (auto* rb = BodyOf(car.get())) rb->drag = kFinishDrag;
        co_await next_frame();
    }
    if (auto* ui = UiManager::instance.get()) ui->OpenWorldMissionComplete(RewardCoins, RewardGems);
    if (auto* c = Confetti.get()) c->SetActive(false);
    if (auto* driven = car.get()) driven->gameObject()->SetActive(false);
    // Last: hiding this object ends this routine.
    gameObject()->SetActive(false);
}

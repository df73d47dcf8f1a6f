#include "ai/TVX_AiCarController.h"

#include "platform/GameObject.h"
#include "platform/vehicle/VehicleAIController.h"

namespace {
constexpr float kChaseSeconds = 15;
}  // namespace

void TVX_AiCarController::Awake() {
    if (!controller) controller = GetComponent<VehicleAIController>();
}

void TVX_AiCarController::ChasePlayer() {
    auto* ai = controller.get();
    if (!ai) return;
    ai->mode = AIMode::ChaseTarget;
    // One timer per opponent: a second routine would end a fresh chase early.
    StopCoroutine(reset_);
    reset_ = StartCoroutine(resetAitype());
}

Routine TVX_AiCarController::resetAitype() {
    co_await wait_seconds(kChaseSeconds);
    if (auto* ai = controller.get()) ai->mode = AIMode::FollowWaypoints;
}

/*
 * Gives the opponents' drivers one shared chase target, puts them on their route and switches them
 * on, then keeps a coroutine that sends a random one after the player.
 */
#include "ai/AiCarsManager.h"

#include "ai/TVX_AiCarController.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/vehicle/VehicleAIController.h"

namespace {
constexpr float kChaseEvery = 30;
}  // namespace

void AiCarsManager::SetAiCars(Transform* Player) {
    // A repeat of the same transform, or a null one, is not counted as a new car.
    if (Player && Player != player_.get()) ++playerCars;
    player_ = Player;
    for (auto& ref : AiCars) {
        auto* ai = ref.get();
        if (!ai) continue;
        if (auto* driver = ai->controller.get()) {
            driver->chaseTarget = Player;
            driver->mode = AIMode::FollowWaypoints;
        }
        ai->gameObject()->SetActive(true);
    }
    // Without this a second handover would leave two rotations running and double the chases.
    StopAllCoroutines();
    StartCoroutine(ChaseRotation());
}

void AiCarsManager::ResetTarget(Transform* Player) {
    for (auto& ref : AiCars)
        if (auto* ai = ref.get())
            if (auto* driver = ai->controller.get()) driver->chaseTarget = Player;
}

Routine AiCarsManager::ChaseRotation() {
    while (StartAi && !AiCars.empty()) {
        const int pick = Random::Range(0, static_cast<int>(AiCars.size()));
        // An empty entry starts no chase, yet the 30 s still pass.
        if (auto* ai = AiCars[static_cast<size_t>(pick)].get()) {
            ai->ChasePlayer();
            ++chases;
        }
        co_await wait_seconds(kChaseEvery);
    }
}

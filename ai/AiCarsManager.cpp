#include "ai/AiCarsManager.h"

#include "platform/Log.h"

void AiCarsManager::SetAiCars(Transform* Player) { NOT_BUILT(); }
void AiCarsManager::ResetTarget(Transform* Player) { NOT_BUILT(); }

Routine AiCarsManager::ChaseRotation() {
    NOT_BUILT();
    co_return;
}

/*
 * Passes each entry of a player-car collider on to the container level; nothing is latched here,
 * so UnlockCar can be called more than once.
 */
#include "level/CarUnlockTrigger.h"

#include "core/LayerTable.h"
#include "missions/ContainerLevel.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void CarUnlockTrigger::OnTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->layer != Layers::PlayerCar) return;
    if (auto* level = Level.get()) level->UnlockCar();
}

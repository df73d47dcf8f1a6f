/*
 * Raises the event for each player-car collider that leaves; nothing is latched, so it can fire
 * repeatedly.
 */
#include "level/BoundryTrigger.h"

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void BoundryTrigger::OnTriggerExit(Collider& other) {
    if (other.gameObject() && other.gameObject()->layer == Layers::PlayerCar) OnBoundaryExit.Invoke();
}

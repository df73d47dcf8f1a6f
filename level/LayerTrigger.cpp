/*
 * Tests an entering object's layer against the mask, latching before it notifies so that re-entry
 * during a listener is ignored.
 */
#include "level/LayerTrigger.h"

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/physics/Collider.h"

void LayerTrigger::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (fired || !go || !LayerMask::Contains(layerMask, go->layer)) return;
    fired = true;
    onEnter.Invoke();
}

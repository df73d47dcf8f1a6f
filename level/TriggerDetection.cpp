/*
 * Invokes its enter or exit event when a collider with the configured tag enters or leaves the
 * trigger.
 */
#include "level/TriggerDetection.h"

#include "platform/GameObject.h"
#include "platform/physics/Collider.h"

void TriggerDetection::OnTriggerEnter(Collider& other) {
    if (other.CompareTag(Tag)) TriggerEnterEvent.Invoke();
}

void TriggerDetection::OnTriggerExit(Collider& other) {
    if (other.CompareTag(Tag)) TriggerExitEvent.Invoke();
}

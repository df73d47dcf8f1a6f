#include "level/DeactivateTrigger.h"

#include "platform/Log.h"

void DeactivateTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

Routine DeactivateTrigger::DeliverRoutine(Ref<GameObject> delivered) {
    NOT_BUILT();
    co_return;
}

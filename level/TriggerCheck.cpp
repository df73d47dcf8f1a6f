#include "level/TriggerCheck.h"

#include "platform/Log.h"

void TriggerCheck::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }

void TriggerCheck::HitWithEndingHurdle(GameObject* X) { NOT_BUILT(); }

void TriggerCheck::knock(Transform* origin) { NOT_BUILT(); }

void TriggerCheck::ExploadProp(GameObject* X) { NOT_BUILT(); }

Routine TriggerCheck::CompletionRoutine() {
    NOT_BUILT();
    co_return;
}

#include "missions/FlyTrigger.h"

#include "platform/Log.h"

void FlyTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

Routine FlyTrigger::BrakeRoutine() {
    NOT_BUILT();
    co_return;
}

#include "missions/circleStunt.h"

#include "platform/Log.h"

void circleStunt::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void circleStunt::EndStunt(WaypointMover* mover) { NOT_BUILT(); }

Routine circleStunt::ResetRoutine() {
    NOT_BUILT();
    co_return;
}

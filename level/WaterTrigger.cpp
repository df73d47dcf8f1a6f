#include "level/WaterTrigger.h"

#include "platform/Log.h"

void WaterTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void WaterTrigger::StopPlayer() { NOT_BUILT(); }

Routine WaterTrigger::CameraPullBack(float T) {
    NOT_BUILT();
    co_return;
}

#include "driving/PoliceLights.h"

#include "platform/Log.h"

void PoliceLights::OnEnable() { NOT_BUILT(); }
void PoliceLights::OnDisable() { NOT_BUILT(); }
void PoliceLights::sirenOn() { NOT_BUILT(); }
void PoliceLights::sirenOff() { NOT_BUILT(); }
void PoliceLights::checkSiren() { NOT_BUILT(); }

Routine PoliceLights::Blink() {
    NOT_BUILT();
    co_return;
}

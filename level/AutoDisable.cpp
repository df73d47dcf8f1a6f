#include "level/AutoDisable.h"

#include "platform/Log.h"

void AutoDisable::OnEnable() { NOT_BUILT(); }

Routine AutoDisable::DisableRoutine() {
    NOT_BUILT();
    co_return;
}

#include "level/CarUnlockTrigger.h"

#include "platform/Log.h"

void CarUnlockTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

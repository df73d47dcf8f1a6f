#include "level/BoundryTrigger.h"

#include "platform/Log.h"

void BoundryTrigger::OnTriggerExit(Collider& other) { NOT_BUILT(); }

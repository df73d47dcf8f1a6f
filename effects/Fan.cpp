#include "effects/Fan.h"

#include "platform/Log.h"

void Fan::OnTriggerStay(Collider& other) { NOT_BUILT(); }

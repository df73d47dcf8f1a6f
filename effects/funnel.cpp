#include "effects/funnel.h"

#include "platform/Log.h"

void funnel::Update() { NOT_BUILT(); }

#include "driving/ManageSteering.h"

#include "platform/Log.h"

void ManageSteering::OnEnable() { NOT_BUILT(); }

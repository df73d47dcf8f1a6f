#include "driving/SpeedWindEffect.h"

#include "platform/Log.h"

void SpeedWindEffect::Start() { NOT_BUILT(); }

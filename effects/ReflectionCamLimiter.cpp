#include "effects/ReflectionCamLimiter.h"

#include "platform/Log.h"

void ReflectionCamLimiter::Start() { NOT_BUILT(); }
void ReflectionCamLimiter::EnableCamera() { NOT_BUILT(); }
void ReflectionCamLimiter::OnPostRender() { NOT_BUILT(); }

#include "effects/CubemapRotation.h"

#include "platform/Log.h"

void CubemapRotation::Start() { NOT_BUILT(); }
void CubemapRotation::FixedUpdate() { NOT_BUILT(); }

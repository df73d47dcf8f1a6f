#include "effects/EdgePlaneControl.h"

#include "platform/Log.h"

void EdgePlaneControl::Update() { NOT_BUILT(); }

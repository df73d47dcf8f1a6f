#include "camera/LookatCam.h"

#include "platform/Log.h"

void LookatCam::Update() { NOT_BUILT(); }

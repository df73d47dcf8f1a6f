#include "camera/RotateToCamera.h"

#include "platform/Log.h"

void RotateToCamera::Start() { NOT_BUILT(); }
void RotateToCamera::LateUpdate() { NOT_BUILT(); }

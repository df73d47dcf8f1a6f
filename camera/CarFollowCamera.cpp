#include "camera/CarFollowCamera.h"

#include "platform/Log.h"

void CarFollowCamera::FixedUpdate() { NOT_BUILT(); }
void CarFollowCamera::LateUpdate() { NOT_BUILT(); }

#include "camera/CarCameraScript.h"

#include "platform/Log.h"

void CarCameraScript::FixedUpdate() { NOT_BUILT(); }
void CarCameraScript::LateUpdate() { NOT_BUILT(); }

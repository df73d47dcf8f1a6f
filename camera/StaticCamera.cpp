#include "camera/StaticCamera.h"

#include "platform/Log.h"

void StaticCamera::Start() { NOT_BUILT(); }
void StaticCamera::LateUpdate() { NOT_BUILT(); }

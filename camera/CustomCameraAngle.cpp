#include "camera/CustomCameraAngle.h"

#include "platform/Log.h"

void CustomCameraAngle::Start() { NOT_BUILT(); }
void CustomCameraAngle::setCamera() { NOT_BUILT(); }

Routine CustomCameraAngle::AnimateCamera() {
    NOT_BUILT();
    co_return;
}

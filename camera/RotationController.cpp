#include "camera/RotationController.h"

#include "platform/Log.h"

void RotationController::Start() { NOT_BUILT(); }
void RotationController::Update() { NOT_BUILT(); }
void RotationController::resetPOsToGround() { NOT_BUILT(); }

Routine RotationController::ResetToGround() {
    NOT_BUILT();
    co_return;
}

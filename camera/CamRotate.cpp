#include "camera/CamRotate.h"

#include "platform/Log.h"

void CamRotate::Update() { NOT_BUILT(); }
void CamRotate::stopRotation() { NOT_BUILT(); }

#include "camera/CamRotateSimple.h"

#include "platform/Log.h"

void CamRotateSimple::Update() { NOT_BUILT(); }

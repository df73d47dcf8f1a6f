#include "camera/carcamera.h"

#include "platform/Log.h"

void carcamera::LateUpdate() { NOT_BUILT(); }

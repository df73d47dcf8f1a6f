#include "camera/CameraRaycast1.h"

#include "platform/Log.h"

void CameraRaycast1::Awake() { NOT_BUILT(); }
void CameraRaycast1::Update() { NOT_BUILT(); }

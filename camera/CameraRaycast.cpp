#include "camera/CameraRaycast.h"

#include "platform/Log.h"

void CameraRaycast::Awake() { NOT_BUILT(); }
void CameraRaycast::Update() { NOT_BUILT(); }

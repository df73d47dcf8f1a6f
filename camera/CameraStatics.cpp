/*
 * Empties the Instance references of both ray-casting cameras together.
 */
#include "camera/CameraStatics.h"

#include "camera/CameraRaycast.h"
#include "camera/CameraRaycast1.h"

void ResetCameraStatics() {
    CameraRaycast::Instance.reset();
    CameraRaycast1::Instance.reset();
}

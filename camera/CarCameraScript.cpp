#include "camera/CarCameraScript.h"

#include "camera/FollowRig.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Transform.h"

void CarCameraScript::FixedUpdate() {
    Transform* c = car.get();
    if (!c) return;
    wantedAngle = follow_rig::WantedHeading(*c);
    follow_rig::Zoom(GetComponent<Camera>(), *c, defaultFOV, zoomRatio);
}

void CarCameraScript::LateUpdate() {
    Transform* c = car.get();
    if (!c) return;
    // Its own heading, not the car's: the view does not turn with the car.
    follow_rig::Place(*transform(), *c, transform()->eulerAngles().y, distance, height, heightDamping);
}

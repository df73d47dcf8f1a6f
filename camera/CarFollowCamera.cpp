/*
 * Follows a car and turns with it: the physics step stores the wanted heading and sets the zoom,
 * and LateUpdate eases the yaw towards that heading before placing the camera.
 */
#include "camera/CarFollowCamera.h"

#include "camera/FollowRig.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"

void CarFollowCamera::FixedUpdate() {
    Transform* c = car.get();
    if (!c) return;
    wantedAngle = follow_rig::WantedHeading(*c);
    follow_rig::Zoom(GetComponent<Camera>(), *c, defaultFOV, zoomRatio);
}

void CarFollowCamera::LateUpdate() {
    Transform* c = car.get();
    if (!c) return;
    // The clamp keeps a long frame from turning past the wanted heading.
    const float yaw = Mathf::LerpAngle(transform()->eulerAngles().y, wantedAngle,
                                       Mathf::Clamp01(rotationDamping * Time::deltaTime));
    follow_rig::Place(*transform(), *c, yaw, distance, height, heightDamping);
}

/*
 * Works out the parts of a car-following camera: the heading to sit behind, the width of view and
 * the place to stand. Speed comes from a Rigidbody on the car or above it, and a car without one
 * counts as standing still. Place takes its yaw as an argument, so a caller can smooth
 * WantedHeading's result first.
 */
#include "camera/FollowRig.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Rigidbody.h"

namespace follow_rig {
namespace {
constexpr float kReversing = -0.1f;

Vector3 VelocityOf(const Transform& car) {
    auto* body = car.gameObject()->GetComponentInParent<Rigidbody>();
    return body ? body->velocity() : Vector3::zero();
}
}  // namespace

float WantedHeading(const Transform& car) {
    const float yaw = car.eulerAngles().y;
    const float forwardSpeed = Vector3::Dot(VelocityOf(car), car.forward());
    // Not wrapped: a reversing car at yaw 270 gives 450.
    return forwardSpeed < kReversing ? yaw + 180 : yaw;
}

void Zoom(Camera* camera, const Transform& car, float defaultFOV, float zoomRatio) {
    if (!camera) return;
    // Starts from defaultFOV each time, so calls do not add up.
    camera->fieldOfView = defaultFOV + VelocityOf(car).magnitude() * zoomRatio * Time::fixedDeltaTime;
}

void Place(Transform& self, const Transform& car, float yaw, float distance, float height,
           float heightDamping) {
    const Vector3 carPos = car.position();
    Vector3 pos = carPos - (Quaternion::Euler(0, yaw, 0) * Vector3::forward()) * distance;
    // Only the height eases; x and z jump to their values. A damping of 2 over 0.02 s closes 4% of
    // the gap, and the clamp stops a long frame from overshooting.
    pos.y =
        Mathf::Lerp(self.position().y, carPos.y + height, Mathf::Clamp01(heightDamping * Time::deltaTime));
    self.SetPosition(pos);
    self.LookAt(carPos);
}
}  // namespace follow_rig

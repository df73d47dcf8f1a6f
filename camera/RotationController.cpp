/*
 * Does two separate jobs: Update tilts the object towards the slope below it while doAlign is on,
 * and resetPOsToGround freezes its body after a delay. The first works on the transform, the
 * second on the Rigidbody.
 */
#include "camera/RotationController.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
// Nearer ground than this is left to the physics; only a real fall is aligned.
constexpr float kAlignHeight = 5;
}  // namespace

void RotationController::Start() {
    if (!rb) rb = GetComponent<Rigidbody>();
}

void RotationController::Update() {
    if (!doAlign) return;
    Transform* t = transform();
    RaycastHit hit;
    if (!Physics::Raycast(t->position(), Vector3::down(), &hit)) return;
    if (hit.distance < kAlignHeight) return;
    const Quaternion toGround = Quaternion::FromToRotation(t->up(), hit.normal) * t->rotation();
    const Vector3 own = t->eulerAngles();
    // Only the pitch comes from the ground; keeping the object's yaw and roll preserves its
    // heading.
    const Quaternion target = Quaternion::Euler(toGround.eulerAngles().x, own.y, own.z);
    // A rotationSpeed of 2 over 0.02 s closes 4% of the remaining angle.
    t->SetRotation(Quaternion::Slerp(t->rotation(), target, Time::deltaTime * rotationSpeed));
}

void RotationController::resetPOsToGround() { StartCoroutine(ResetToGround()); }

Routine RotationController::ResetToGround() {
    co_await wait_seconds(5);
    // Covers a body that Start did not find.
    if (!rb) rb = GetComponent<Rigidbody>();
    if (auto* body = rb.get()) {
        body->constraints = RigidbodyConstraints::None;
        // Forces and gravity no longer move a kinematic body.
        body->isKinematic = true;
    }
}

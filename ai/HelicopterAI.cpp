/*
 * Each frame moves a step towards a point behind and above the target, and turns to face that
 * point.
 */
#include "ai/HelicopterAI.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
// Full speed this far from the wanted point and beyond; slower closer in.
constexpr float kFullSpeedDistance = 20;
}  // namespace

void HelicopterAI::Update() {
    Transform* t = target.get();
    if (!t) return;
    Transform* self = transform();
    const Vector3 wanted = t->position() - t->forward() * followDistance + Vector3::up() * followHeight;
    const Vector3 offset = wanted - self->position();
    const float length = offset.magnitude();
    // Already there: a length near 0 gives no usable direction.
    if (length < 1e-5f) return;
    const Vector3 dir = offset / length;
    const float dt = Time::deltaTime;
    // With the default moveSpeed of 10, a gap of 5 gives 10 * 5 / 20 = 2.5 a second.
    self->SetPosition(self->position() +
                      dir * (moveSpeed * std::min(length / kFullSpeedDistance, 1.0f) * dt));
    self->SetRotation(Quaternion::Slerp(self->rotation(), Quaternion::LookRotation(dir), rotationSpeed * dt));
}

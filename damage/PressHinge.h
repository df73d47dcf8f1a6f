#pragma once
// The hidden kinematic hinge both presses hang from on their configurable joint.
#include "platform/Object.h"

class Component;
class Rigidbody;
class Transform;

namespace press_hinge {
// A kinematic, gravity-free body named "Hinge_<press>" at `hingePoint` (the
// press itself when none), beside the press under its parent.
Rigidbody* Create(const Component& press, Transform* hingePoint);
// Hangs the press's configurable joint from `hinge`; logs when it has none.
void Attach(const Component& press, Rigidbody* hinge);
// Editor set-up: a "Hinge Point" child when none is set.
void EnsurePoint(const Component& press, Ref<Transform>& hingePoint);
}  // namespace press_hinge

#pragma once
// Spins a rigid body with a constant world-space torque.
#include "platform/Component.h"
#include "platform/Math.h"

class Rigidbody;

class RigidRotate : public Behaviour {
public:
    Ref<Rigidbody> rb;
    Vector3 torque{0, 10, 0};

    void Start() override;
    void FixedUpdate() override;
};

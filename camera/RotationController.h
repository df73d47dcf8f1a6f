#pragma once
// Aligns an airborne object's pitch with the ground below; puts a car back on
// the ground.
#include "platform/Component.h"

class Rigidbody;

class RotationController : public Behaviour {
public:
    float rotationSpeed = 0;
    bool doAlign = false;
    Ref<Rigidbody> rb;

    void Start() override;
    void Update() override;

    // After 5 s: no constraints, kinematic.
    void resetPOsToGround();
    Routine ResetToGround();
};

#pragma once
// The tyre of one wheel for one step, as a plain function of what the wheel
// knows: how hard it is pressed onto the ground, how the ground moves under
// it, its spin, and the motor and brake torques on it. No world, no body: the
// wheel collider feeds it and applies what comes out.
#include "platform/physics/WheelCollider.h"

namespace dw::physics {

struct TyreInput {
    float dt = 0.02f;
    float radius = 0.5f;    // m
    float inertia = 1;      // of the wheel about its axle, kg·m²
    float motorTorque = 0;  // N·m, positive drives forward
    float brakeTorque = 0;  // N·m, not negative
    float spin = 0;         // rad/s before the step (damping already taken off)
    float load = 0;         // N pressing the tyre onto the ground, not negative
    // Mass the tyre may stop within the step (its share of the body's).
    float mass = 1;
    // Ground speed of the contact along and across the tyre, m/s.
    float forwardSpeed = 0, sidewaysSpeed = 0;
    WheelFrictionCurve forwardFriction, sidewaysFriction;
};

struct TyreOutput {
    float forwardForce = 0;   // N, along the tyre
    float sidewaysForce = 0;  // N, across it
    float spin = 0;           // rad/s after the step
    // As WheelHit reports them: slip ratio after the step, slip angle in radians.
    float forwardSlip = 0, sidewaysSlip = 0;
};

// Grip is load times the friction curves (times stiffness). The force stays
// within what stops the slide in one step, and the two directions share one
// grip budget. A brake that can hold the wheel locks it; it never turns the
// wheel the other way.
TyreOutput TyreForces(const TyreInput& in);

// Spin after a step off the ground: the motor spins the wheel up, the brake holds it.
float SpinInAir(float spin, float motorTorque, float brakeTorque, float inertia, float dt);

// Ground speed minus wheel surface speed over the larger of the two (at least
// 1 m/s): -1 for a wheel spinning on the spot, +1 for one locked while sliding.
float SlipRatio(float surfaceSpeed, float groundSpeed);

}  // namespace dw::physics

// The tyre on its own: force and spin for one step from load, ground speed,
// spin and torques, with the wheel collider's default friction curves.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/physics/Tyre.h"

namespace dw::physics {
namespace {

TyreInput Rolling(float speed) {
    TyreInput in;
    in.dt = 0.02f;
    in.radius = 0.35f;
    in.inertia = 0.5f * 20 * in.radius * in.radius;
    in.load = 3000;
    in.mass = 300;
    in.forwardSpeed = speed;
    in.spin = speed / in.radius;
    in.sidewaysFriction = WheelCollider().sidewaysFriction;
    return in;
}

TEST(Tyre, ForcesAndSpinForOneStep) {
    struct Case {
        const char* what;
        TyreInput in;
        // Expected: signs of the forces (-1, 0, +1) and the spin after.
        int forward, sideways;
        float spinAtMost, spinAtLeast;
    };
    TyreInput spinning = Rolling(0);
    spinning.motorTorque = 3000;
    TyreInput braking = Rolling(20);
    braking.brakeTorque = 100000;
    TyreInput weakBrake = Rolling(20);
    weakBrake.brakeTorque = 50;
    TyreInput sliding = Rolling(10);
    sliding.sidewaysSpeed = 4;
    TyreInput unloaded = Rolling(10);
    unloaded.load = 0;
    unloaded.motorTorque = 500;
    unloaded.sidewaysSpeed = 3;
    const Case cases[] = {
        {"free rolling pushes nothing", Rolling(15), 0, 0, 15 / 0.35f + 0.01f, 15 / 0.35f - 0.01f},
        {"a motor at a standstill pulls forward and spins up", spinning, 1, 0, 1e9f, 0.01f},
        {"a strong brake locks the wheel and holds back", braking, -1, 0, 0, 0},
        {"a weak brake slows the wheel without locking it", weakBrake, -1, 0, 20 / 0.35f, 1},
        {"a sideways slide is pushed back", sliding, 0, -1, 1e9f, -1e9f},
        {"no load, no grip", unloaded, 0, 0, 1e9f, -1e9f},
    };
    auto sign = [](float v) { return std::fabs(v) < 1e-3f ? 0 : (v > 0 ? 1 : -1); };
    for (const Case& c : cases) {
        const TyreOutput out = TyreForces(c.in);
        EXPECT_EQ(sign(out.forwardForce), c.forward) << c.what << ": " << out.forwardForce;
        EXPECT_EQ(sign(out.sidewaysForce), c.sideways) << c.what << ": " << out.sidewaysForce;
        EXPECT_LE(out.spin, c.spinAtMost) << c.what;
        EXPECT_GE(out.spin, c.spinAtLeast) << c.what;
    }
}

TEST(Tyre, BothDirectionsShareOneGripOfLoadTimesTheCurves) {
    // Spinning on the spot and sliding sideways at once, harder than any grip
    // holds: the push never passes the curves' peak (1 by default) times the
    // load, and the tyre uses most of it (the sideways curve levels at 0.75).
    TyreInput in = Rolling(0);
    in.motorTorque = 20000;
    in.sidewaysSpeed = 8;
    for (float load : {500.0f, 3000.0f, 9000.0f}) {
        in.load = load;
        const TyreOutput out = TyreForces(in);
        const float push = std::hypot(out.forwardForce, out.sidewaysForce);
        EXPECT_LE(push, load * 1.0001f) << "load " << load;
        EXPECT_GE(push, load * 0.7f) << "load " << load;
        EXPECT_GT(out.forwardForce, 0) << "load " << load;
        EXPECT_LT(out.sidewaysForce, 0) << "load " << load;
        EXPECT_LT(out.forwardSlip, -0.5f) << "load " << load << ": spinning under power";
    }
}

TEST(Tyre, ABrakeNeverTurnsTheWheelBackwards) {
    // Rolling slowly, a brake far stronger than one step needs, and no grip to spin it back.
    for (float speed : {0.5f, 2.0f, -2.0f}) {
        TyreInput in = Rolling(speed);
        in.load = 0;
        in.brakeTorque = 5000;
        const TyreOutput out = TyreForces(in);
        EXPECT_EQ(out.spin, 0.0f) << speed;
        EXPECT_EQ(SpinInAir(in.spin, 0, 5000, in.inertia, in.dt), 0.0f) << speed;
    }
    EXPECT_GT(SpinInAir(0, 200, 0, 1, 0.02f), 0.0f) << "a motor spins a wheel in the air";
}

}  // namespace
}  // namespace dw::physics

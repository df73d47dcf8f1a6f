/*
 * Works out, for one wheel and one step, the friction forces and the spin they leave, keeping no
 * state between calls. TyreForces first asks whether the brake can hold the wheel still; if not,
 * it looks for the force that ends the step in pure rolling. That force is capped by load times
 * grip, then trimmed together with the sideways one before the new spin is taken from it.
 */
#include "platform/physics/Tyre.h"

#include <algorithm>
#include <cmath>

#include "platform/Math.h"

namespace dw::physics {
namespace {
// Up to the peak the tyre can hold whatever is asked; past it, it slides on the curve.
float Grip(const WheelFrictionCurve& c, float slip) {
    float s = std::fabs(slip);
    float v = s <= c.extremumSlip ? c.extremumValue : c.Evaluate(s);
    return std::max(0.0f, v * c.stiffness);
}
}  // namespace

float SlipRatio(float surfaceSpeed, float groundSpeed) {
    float scale = std::max(std::max(std::fabs(groundSpeed), std::fabs(surfaceSpeed)), 1.0f);
    return (groundSpeed - surfaceSpeed) / scale;
}

float SpinInAir(float spin, float motorTorque, float brakeTorque, float inertia, float dt) {
    spin += motorTorque * dt / inertia;
    float stop = std::max(0.0f, brakeTorque) * dt / inertia;
    // The brake takes spin off towards zero and stops there: with stop at 3, a spin of 2 ends at 0
    // and -5 at -2.
    return std::fabs(spin) <= stop ? 0.0f : spin - std::copysign(stop, spin);
}

TyreOutput TyreForces(const TyreInput& in) {
    const float dt = in.dt, r = in.radius, inertia = in.inertia, mass = in.mass;
    const float omega = in.spin, load = std::max(0.0f, in.load);
    const float vLong = in.forwardSpeed, vLat = in.sidewaysSpeed;
    const float motor = in.motorTorque, brake = std::max(0.0f, in.brakeTorque);

    float capLong = load * Grip(in.forwardFriction, SlipRatio(omega * r, vLong));
    float fLong = 0;
    float brakeTorque = 0;
    bool locked = false;
    if (brake > 0) {
        // Can the brake hold the wheel still while the tyre stops the car?
        float capLocked = load * Grip(in.forwardFriction, SlipRatio(0, vLong));
        float f = Mathf::Clamp(-vLong * mass / dt, -capLocked, capLocked);
        // Brake torque that would end the step at exactly zero spin, given the motor and the
        // ground's torque f * r.
        float needed = -(omega * inertia / dt + motor - f * r);
        if (std::fabs(needed) <= brake) {
            locked = true;
            fLong = f;
            brakeTorque = needed;
            capLong = capLocked;
        } else {
            float tendency = omega != 0 ? omega : motor;
            brakeTorque = tendency > 0 ? -brake : (tendency < 0 ? brake : 0.0f);
        }
    }
    auto spinAfter = [&](float f) {
        if (locked) return 0.0f;
        float next = omega + (motor + brakeTorque - f * r) * dt / inertia;
        // A brake slows the wheel; it never turns it the other way.
        if (brake > 0 && std::fabs(motor) < brake && omega != 0 && next * omega < 0) next = 0;
        return next;
    };
    if (!locked) {
        // Force at which wheel surface and ground speed match after the step; it slows the wheel
        // while it speeds up the car, hence both inertia and mass below.
        float stick = (omega * r + (motor + brakeTorque) * r * dt / inertia - vLong) /
                      (dt * (r * r / inertia + 1.0f / mass));
        fLong = Mathf::Clamp(stick, -capLong, capLong);
    }

    float slipAngle = std::atan2(vLat, std::max(std::fabs(vLong), 1.0f));
    float capLat = load * Grip(in.sidewaysFriction, slipAngle);
    float fLat = Mathf::Clamp(-vLat * mass / dt, -capLat, capLat);

    // Both directions share one grip budget.
    float a = capLong > 0 ? fLong / capLong : 0.0f;
    float c = capLat > 0 ? fLat / capLat : 0.0f;
    float k = a * a + c * c;
    if (k > 1) {
        // With both directions at their cap k is 2, so each keeps about 0.71 of its force.
        float scale = 1.0f / std::sqrt(k);
        fLong *= scale;
        fLat *= scale;
    }

    TyreOutput out;
    out.forwardForce = fLong;
    out.sidewaysForce = fLat;
    // Taken after the scaling, so a turning wheel feels the same force the car gets.
    out.spin = spinAfter(fLong);
    out.forwardSlip = SlipRatio(out.spin * r, vLong);
    out.sidewaysSlip = slipAngle;
    return out;
}

}  // namespace dw::physics

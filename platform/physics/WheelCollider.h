#pragma once
// A raycast wheel: suspension spring, tyre friction curves, motor and brake.
// It belongs to the Rigidbody in its parents and pushes that body each step
// at the contact point. The suspension ray runs from the wheel's centre down
// its transform's -up for suspensionDistance + radius.
#include "platform/Math.h"
#include "platform/physics/Collider.h"

// Grip (force as a multiple of the wheel's load) against slip: rises from 0
// and levels into the extremum, eases over to the asymptote and stays there.
// Evaluate gives the curve; the tyre uses it times stiffness. Up to the
// extremum slip a tyre holds whatever force is asked of it, up to the peak.
struct WheelFrictionCurve {
    float extremumSlip = 0.4f, extremumValue = 1, asymptoteSlip = 0.8f, asymptoteValue = 0.5f, stiffness = 1;
    float Evaluate(float slip) const;
};

struct JointSpring {
    // spring N/m, damper N·s/m. targetPosition: where along the travel the
    // wheel rests under the car's weight, 1 fully extended, 0 fully compressed.
    float spring = 35000, damper = 4500, targetPosition = 0.5f;
};

struct WheelHit {
    Vector3 point, normal;
    float force = 0;  // suspension force, N
    // Slip ratio, ground speed minus wheel surface speed over the larger of
    // the two: negative when spinning under power, positive under braking.
    float forwardSlip = 0;
    // Sideways slip angle in radians.
    float sidewaysSlip = 0;
    Collider* collider = nullptr;
};

class WheelCollider : public Collider {
public:
    WheelCollider();

    float radius = 0.5f;
    float suspensionDistance = 0.3f;
    // The spring carries this wheel's share of the body's weight at
    // targetPosition; spring and damper act about that point.
    JointSpring suspensionSpring;
    float mass = 20;                 // of the wheel: its spin inertia is mass * radius^2 / 2
    float wheelDampingRate = 0.25f;  // N·m per rad/s, slows a freely spinning wheel
    Vector3 center;
    WheelFrictionCurve forwardFriction;
    WheelFrictionCurve sidewaysFriction;  // slip in radians: 0.2 / 1, 0.5 / 0.75 by default
    float motorTorque = 0;                // N·m, positive drives forward
    float brakeTorque = 0;                // N·m, never negative
    float steerAngle = 0;                 // degrees about the wheel's up, positive to the right
    int layerMask = -1;  // what the suspension ray may hit (also subject to the layer matrix)

    bool isGrounded() const { return grounded_; }
    bool GetGroundHit(WheelHit& hit) const;
    // Wheel centre on its suspension and its rotation (steer and spin).
    void GetWorldPose(Vector3& pos, Quaternion& quat) const;
    float rpm() const;
    // How fast the wheel turns (rad/s, positive rolling forward), as when the
    // car is put down at a new speed.
    void SetAngularVelocity(float radiansPerSecond) { angularVelocity_ = radiansPerSecond; }
    // The part of the body's mass (kg) this wheel carries, as of the last
    // step; split by where all the body's wheels sit, disabled ones included.
    float sprungMass() const { return sprungMass_; }

    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 p) const override;

private:
    friend class dw::physics::World;
    bool grounded_ = false;
    WheelHit hit_;
    float angularVelocity_ = 0;  // rad/s
    float spinAngle_ = 0;        // degrees
    float compression_ = 0;      // metres of travel used
    float sprungMass_ = 0;
};

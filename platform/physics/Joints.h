#pragma once
// Joints between this object's Rigidbody and connectedBody (or the world when
// none is set). Anchors are in each body's local space. A joint whose force
// or torque in a step exceeds breakForce / breakTorque breaks: the object's
// behaviours get the message "OnJointBreak" (Joint::lastBreakForce holds the
// force) and the joint component is destroyed.
//
// A ConfigurableJoint with weldWhileLocked set, all six motions locked and
// the bodies not colliding with each other welds its body to the connected
// one: it is carried in that body's shape rather than solved, which is what
// keeps a car with its panels cheap. Contacts on its colliders name it, its
// Rigidbody tells where it is and how it moves, pushes on it move the pair,
// and currentForce/currentTorque and breaking use the force a rigid joint
// would carry. Freeing any motion, another joint on the body, a kinematic
// side, or the joint breaking or going ends the weld: the body moves on by
// itself as it was carried. A welded part is perfectly rigid, where a solved
// joint gives a little in a hard crash.
#include <limits>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Object.h"

class Rigidbody;
class Transform;
namespace dw::physics {
struct JointState;
class World;
}  // namespace dw::physics

class Joint : public Behaviour {
public:
    ~Joint() override;

    Ref<Rigidbody> connectedBody;
    Vector3 anchor;
    Vector3 axis{1, 0, 0};
    // When on, connectedAnchor is computed so the bodies stay where they are when the joint is made.
    bool autoConfigureConnectedAnchor = true;
    Vector3 connectedAnchor;
    float breakForce = Mathf::Infinity;   // N
    float breakTorque = Mathf::Infinity;  // N·m
    // Whether the two bodies still collide with each other.
    bool enableCollision = false;

    // The force that broke the joint, while its "OnJointBreak" message runs.
    static inline float lastBreakForce = 0;
    // Force and torque the joint applied in the last step.
    Vector3 currentForce() const;
    Vector3 currentTorque() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class Kind { Hinge, Fixed, Configurable };
    explicit Joint(Kind k) : kind_(k) {}
    // World-side state; a copy starts without one.
    struct StateSlot {
        dw::physics::JointState* p = nullptr;
        StateSlot() = default;
        StateSlot(const StateSlot&) {}
        StateSlot& operator=(const StateSlot&) { return *this; }
    };
    Kind kind_;
    StateSlot state_;

private:
    friend class dw::physics::World;
};

struct JointLimits {
    float min = 0, max = 0;  // degrees
};

// Turns about axis through anchor.
class HingeJoint : public Joint {
public:
    HingeJoint() : Joint(Kind::Hinge) {}
    bool useLimits = false;
    JointLimits limits;
    float angle() const;  // degrees, from where the joint was made
};

// Holds the two bodies in their pose relative to each other.
class FixedJoint : public Joint {
public:
    FixedJoint() : Joint(Kind::Fixed) {}
};

enum class ConfigurableJointMotion { Locked, Limited, Free };

struct SoftJointLimit {
    float limit = 0;  // metres for linear, degrees for angular
};

// Each of the six degrees of freedom locked, limited or free, in the frame of
// axis (x) and secondaryAxis (y).
class ConfigurableJoint : public Joint {
public:
    ConfigurableJoint() : Joint(Kind::Configurable) {}
    Vector3 secondaryAxis{0, 1, 0};
    ConfigurableJointMotion xMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion yMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion zMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularXMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularYMotion = ConfigurableJointMotion::Free;
    ConfigurableJointMotion angularZMotion = ConfigurableJointMotion::Free;
    SoftJointLimit linearLimit;
    SoftJointLimit lowAngularXLimit;
    SoftJointLimit highAngularXLimit;
    SoftJointLimit angularYLimit;
    SoftJointLimit angularZLimit;
    // While every motion is locked, carried in the connected body's shape (see above).
    bool weldWhileLocked = false;
};

// A configurable joint's settings and where its object sat, so a detached
// part can be put back and joined again exactly as it was.
struct JointSettings {
    Ref<Transform> parent;
    Vector3 localPosition;
    Quaternion localRotation;
    Ref<Rigidbody> connectedBody;
    Vector3 anchor, connectedAnchor, axis, secondaryAxis;
    bool autoConfigureConnectedAnchor = true;
    ConfigurableJointMotion xMotion{}, yMotion{}, zMotion{}, angularXMotion{}, angularYMotion{},
        angularZMotion{};
    SoftJointLimit linearLimit, lowAngularXLimit, highAngularXLimit, angularYLimit, angularZLimit;
    float breakForce = Mathf::Infinity, breakTorque = Mathf::Infinity;
    bool enableCollision = false;
    bool weldWhileLocked = false;

    static JointSettings Capture(const ConfigurableJoint& joint);
    // Parent and local pose first, then the joint's fields.
    void ApplyTo(ConfigurableJoint& joint) const;
    static void LockAll(ConfigurableJoint& joint);
};

#pragma once
// A simulated body. Configuration is plain fields, synced into the world
// before every step when they changed; dynamic state goes through methods.
// Colliders on this object and on children without a body of their own make
// up its shape.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

namespace dw::physics {
struct BodyState;
class World;
}  // namespace dw::physics

struct RigidbodyConstraints {
    static constexpr int None = 0;
    static constexpr int FreezePositionX = 1 << 1;
    static constexpr int FreezePositionY = 1 << 2;
    static constexpr int FreezePositionZ = 1 << 3;
    static constexpr int FreezeRotationX = 1 << 4;
    static constexpr int FreezeRotationY = 1 << 5;
    static constexpr int FreezeRotationZ = 1 << 6;
    static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
    static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
    static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

enum class RigidbodyInterpolation { None, Interpolate, Extrapolate };
enum class CollisionDetectionMode { Discrete, Continuous, ContinuousDynamic, ContinuousSpeculative };

class Rigidbody : public Behaviour {
public:
    Rigidbody() = default;
    ~Rigidbody() override;

    float mass = 1;
    // Per step: velocity *= max(0, 1 - drag * dt); angularDrag the same for spin.
    float drag = 0;
    float angularDrag = 0.05f;
    bool useGravity = true;
    // Follows its Transform (and MovePosition/MoveRotation), pushes dynamic bodies, is not pushed.
    bool isKinematic = false;
    // Local space of this object. Written with the computed value while
    // automaticCenterOfMass is on; writing another value turns that off.
    Vector3 centerOfMass;
    bool automaticCenterOfMass = true;
    bool automaticInertiaTensor = true;  // data only
    int constraints = RigidbodyConstraints::None;
    RigidbodyInterpolation interpolation = RigidbodyInterpolation::None;  // data only
    // Continuous modes turn on swept collision for fast bodies.
    CollisionDetectionMode collisionDetectionMode = CollisionDetectionMode::Discrete;
    float maxAngularVelocity = 7;  // rad/s

    Vector3 velocity() const;
    void SetVelocity(Vector3 v);
    Vector3 angularVelocity() const;  // rad/s, world space
    void SetAngularVelocity(Vector3 w);
    // Pose of this object's frame (not of the centre of mass).
    Vector3 position() const;
    Quaternion rotation() const;
    // Teleports: the body and its Transform jump there now.
    void SetPosition(Vector3 p);
    void SetRotation(Quaternion q);
    // Moves during the next step: kinematic bodies push what is in the way.
    void MovePosition(Vector3 p);
    void MoveRotation(Quaternion q);
    Vector3 worldCenterOfMass() const;

    // Force and Acceleration act over the next step; Impulse and VelocityChange at once.
    void AddForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddRelativeForce(Vector3 force, ForceMode mode = ForceMode::Force);
    void AddTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddRelativeTorque(Vector3 torque, ForceMode mode = ForceMode::Force);
    void AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode = ForceMode::Force);
    // Pushes along the line from the explosion point (lowered by
    // upwardsModifier) to the centre of mass, scaled by 1 - d / radius where
    // d is the distance to the nearest surface of this body's colliders.
    // Nothing happens beyond the radius; radius 0 means no fall-off.
    void AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                           float upwardsModifier = 0, ForceMode mode = ForceMode::Force);
    Vector3 GetPointVelocity(Vector3 worldPoint) const;

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class dw::physics::World;
    struct StateSlot {
        dw::physics::BodyState* p = nullptr;
        StateSlot() = default;
        StateSlot(const StateSlot&) {}
        StateSlot& operator=(const StateSlot&) { return *this; }
    };
    StateSlot state_;
    // Before the body exists in the world.
    Vector3 pendingVelocity_, pendingAngularVelocity_;
};

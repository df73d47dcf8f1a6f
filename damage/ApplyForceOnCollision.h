#pragma once
// A bumper or punching prop that pushes a car away from itself.
#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/physics/Physics.h"

class Collider;
struct Collision;
class Rigidbody;

class ApplyForceOnCollision : public Behaviour {
public:
    float forceMagnitude = 1000;
    Ref<Rigidbody> rb;
    Vector3 forceDirection;
    // Works as a trigger volume.
    bool isTrigger = false;
    bool appliedForceAlready = false;
    // Last collision, kept in trigger mode.
    Collision CollisionPoints;

    void OnTriggerEnter(Collider& other) override;
    void OnCollisionEnter(Collision& collision) override;

    // Starts the punch routine.
    void OnePunch();
    // Disables the prop's animation (an animation event).
    void OffAnimation();
    // Plays the animation and re-arms the push 7 s later.
    Routine PunchRoutine();
    // OffAnimation and OnePunch by name (animation events).
    bool OnMessage(std::string_view name) override;
};

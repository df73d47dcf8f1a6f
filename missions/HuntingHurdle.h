#pragma once
// A hunting hurdle: shoves the player's car away and costs a point.
#include "platform/Component.h"

class Rigidbody;

class HuntingHurdle : public Behaviour {
public:
    float pushForce = 1000;

    void OnCollisionEnter(Collision& collision) override;

    void GiveDamage(Collision& collision);

private:
    // A car is several colliders touching at once: one knock, one point.
    Ref<Rigidbody> lastKnocked_;
    double lastKnockAt_ = -1e9;
};

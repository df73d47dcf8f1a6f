#pragma once
// A hunting hurdle: shoves the player's car away and costs a point.
#include "platform/Component.h"

class HuntingHurdle : public Behaviour {
public:
    float pushForce = 1000;

    void OnCollisionEnter(Collision& collision) override;

    void GiveDamage(Collision& collision);
};

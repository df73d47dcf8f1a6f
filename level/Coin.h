#pragma once
// A coin lying in the world, collected by the player's car.
#include "platform/Component.h"

class Coin : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

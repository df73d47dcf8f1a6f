#pragma once
// Keeps its object where the player is: on the driven car, or on the walker
// while on foot (the walker stays where it got in while the player drives).
#include "platform/Component.h"

class PlayerLocator : public Behaviour {
public:
    void Update() override;
};

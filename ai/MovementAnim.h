#pragma once
// Spins its object by a fixed step every frame.
#include "platform/Component.h"
#include "platform/Math.h"

class MovementAnim : public Behaviour {
public:
    // Degrees per frame about the local axes.
    Vector3 rotationSpeed{0, 0, -15};

    void Update() override;
};

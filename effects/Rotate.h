#pragma once
// Spins about its local forward axis.
#include "platform/Component.h"

class Rotate : public Behaviour {
public:
    // Degrees per second.
    float rotateZSpeed = 100;

    void Update() override;
};

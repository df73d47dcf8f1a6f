#pragma once
// A fan that pushes bodies in its volume along its up axis, weaker with distance.
#include "platform/Component.h"

class Collider;

class Fan : public Behaviour {
public:
    float forceStrength = 0;

    void OnTriggerStay(Collider& other) override;
};

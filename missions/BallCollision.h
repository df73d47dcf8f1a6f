#pragma once
// A ball that rolls away the first time a car hits it.
#include "platform/Component.h"

class BallCollision : public Behaviour {
public:
    void OnCollisionEnter(Collision& collision) override;

private:
    bool _once = false;
};

#pragma once
// The player's car entering stops the gameplay camera where it is.
#include "platform/Component.h"

class Collider;

class camReset : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

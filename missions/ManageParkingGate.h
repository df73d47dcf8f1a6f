#pragma once
// Opens a parking barrier when the player walks in.
#include "platform/Component.h"

class ManageParkingGate : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

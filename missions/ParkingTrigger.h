#pragma once
// An empty parking hook: its entry handler only reads the entrant's layer.
#include "platform/Component.h"

class ParkingTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

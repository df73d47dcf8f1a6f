#pragma once
// Fires its event list when the player's car leaves the volume.
#include "platform/Component.h"
#include "platform/EventList.h"

class BoundryTrigger : public Behaviour {
public:
    EventList<> OnBoundaryExit;

    void OnTriggerExit(Collider& other) override;
};

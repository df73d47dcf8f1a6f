#pragma once
// A level event: raises its listeners once when an object on one of its
// layers enters the trigger (the player's car driving into a blast zone).
#include "platform/Component.h"
#include "platform/EventList.h"

class LayerTrigger : public Behaviour {
public:
    // Layers that set it off (bit mask).
    int layerMask = 0;
    bool fired = false;
    EventList<> onEnter;

    void OnTriggerEnter(Collider& other) override;
};

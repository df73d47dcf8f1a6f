#pragma once
// A trigger volume that tells its scene events when the player arrives and
// leaves, driving (the driven car's body) or on foot (tagged "Player"); a car
// of many colliders counts once.
#include "platform/Component.h"
#include "platform/EventList.h"

class PlayerCarZone : public Behaviour {
public:
    EventList<> onEnter;
    EventList<> onExit;
    // Player colliders inside now.
    int inside = 0;

    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;
    void OnDisable() override { inside = 0; }

    // Whether a collider is the player's: on the driven car's body, or tagged "Player".
    static bool IsPlayer(Collider& other);
};

#pragma once
// At a container challenge's prize car: the player's car reaching it wins.
#include "platform/Component.h"

class ContainerLevel;

class CarUnlockTrigger : public Behaviour {
public:
    Ref<ContainerLevel> Level;

    void OnTriggerEnter(Collider& other) override;
};

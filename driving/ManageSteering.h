#pragma once
// Shows the car steering graphic instead of the bike handle.
#include "platform/Component.h"

class GameObject;

class ManageSteering : public Behaviour {
public:
    Ref<GameObject> bikeHandle;
    Ref<GameObject> carHandle;

    void OnEnable() override;
};

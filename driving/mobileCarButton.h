#pragma once
// Hides the advert tag on the button of an owned car.
#include "platform/Component.h"

class GameObject;

class mobileCarButton : public Behaviour {
public:
    Ref<GameObject> AdTag;
    // Car number.
    int Index = 0;

    void Start() override;
};

#pragma once
// Near the end of a demolition run: slow motion and a higher demolition shot.
#include "platform/Component.h"

class Collider;

class SecondCamCheck : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;
};

#pragma once
// A bowling pin: swaps for a physical pin when hit and comes back 15 s later.
#include "platform/Component.h"

class GameObject;
struct Template;

class PinManager : public Behaviour {
public:
    Ref<GameObject> FakePin;
    const Template* RigidPinTemplate = nullptr;
    Ref<GameObject> RigidPin;

    void OnTriggerEnter(Collider& other) override;

    void ResetPin();
};

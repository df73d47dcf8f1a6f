#pragma once
// A delivery zone: objects of the accepted tag pay 50 coins and are drawn in.
#include <string>

#include "platform/Component.h"

class GameObject;

class DeactivateTrigger : public Behaviour {
public:
    std::string TargetTag;

    void OnTriggerEnter(Collider& other) override;

private:
    Routine DeliverRoutine(Ref<GameObject> delivered);
};

#pragma once
// Hides its object (and an optional dependent) a fixed time after it is shown.
#include "platform/Component.h"

class GameObject;

class AutoDisable : public Behaviour {
public:
    float DisableTime = 0;
    Ref<GameObject> DependentObjects;

    void OnEnable() override;
    void OnDisable() override;

private:
    Routine DisableRoutine();
};

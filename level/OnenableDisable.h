#pragma once
// Mirrors this object's enabling and disabling onto another object.
#include "platform/Component.h"

class GameObject;

class OnenableDisable : public Behaviour {
public:
    Ref<GameObject> object_;
    bool useOnEnable = false;
    bool onEnableState = false;
    bool useOnDisable = false;
    bool onDisableState = false;

    void OnEnable() override;
    void OnDisable() override;
};

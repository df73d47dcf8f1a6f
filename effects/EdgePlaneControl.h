/*
 * Declares a behaviour that turns the object in propOn each frame and does nothing while that is
 * unset.
 */
#pragma once
// A running propeller.
#include "platform/Component.h"

class GameObject;

class EdgePlaneControl : public Behaviour {
public:
    Ref<GameObject> propOn;

    void Update() override;
};

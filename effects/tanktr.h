#pragma once
// Turns a tank wheel with its vehicle's speed.
#include "platform/Component.h"

class TVX_CarController;

class tanktr : public Behaviour {
public:
    Ref<TVX_CarController> vehicle;

    void Start() override;
    void Update() override;
};

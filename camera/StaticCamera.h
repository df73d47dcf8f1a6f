#pragma once
// Keeps its world rotation fixed whatever the parent does.
#include "platform/Component.h"
#include "platform/Math.h"

class StaticCamera : public Behaviour {
public:
    Quaternion initialRotation;

    void Start() override;
    void LateUpdate() override;
};

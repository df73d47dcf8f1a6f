#pragma once
// Eases towards an offset from its target and levels itself (it does not look at it).
#include "platform/Component.h"
#include "platform/Math.h"

class Transform;

class carcamera : public Behaviour {
public:
    Ref<Transform> target;
    Vector3 offset{0, 5, -10};
    float smoothSpeed = 0.125f;

    void LateUpdate() override;
};

#pragma once
// Locks an object's rotation to another object's, with the offset it started with.
#include "platform/Component.h"
#include "platform/Math.h"

class Transform;

class stable : public Behaviour {
public:
    Ref<Transform> parentObject;
    Quaternion initialRotationOffset;

    void Start() override;
    void Update() override;
};

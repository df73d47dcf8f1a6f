#pragma once
// A helicopter that trails its target from behind and above.
#include "platform/Component.h"

class Transform;

class HelicopterAI : public Behaviour {
public:
    Ref<Transform> target;
    float followDistance = 10;
    float followHeight = 5;
    float moveSpeed = 10;
    float rotationSpeed = 5;

    void Update() override;
};

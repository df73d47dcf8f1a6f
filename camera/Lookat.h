#pragma once
// Looks at its target each frame.
#include "platform/Component.h"

class Transform;

class Lookat : public Behaviour {
public:
    Ref<Transform> target;

    void Update() override;
};

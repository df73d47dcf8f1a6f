#pragma once
// A parked scenery car whose lights switch on.
#include "platform/Component.h"

class GameObject;

class AnimatedCarScript : public Behaviour {
public:
    Ref<GameObject> flare;
    float tireRotationSpeed = 1;
    bool isMoving = false;

    void OnEnable() override;
};

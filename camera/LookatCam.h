#pragma once
// Looks at the player each frame.
#include "platform/Component.h"

class GameObject;

class LookatCam : public Behaviour {
public:
    Ref<GameObject> player;

    void Update() override;
};

#pragma once
// Turns an object by the virtual joystick's horizontal axis.
#include "platform/Component.h"

class Transform;

class CamRotateSimple : public Behaviour {
public:
    Ref<Transform> camObj;
    float speed = 0;

    void Update() override;
};

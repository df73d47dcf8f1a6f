#pragma once
// Turns with the main camera's yaw, keeping its own pitch and roll.
#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;

class RotateToCamera : public Behaviour {
public:
    Ref<GameObject> mainCamera;
    Vector3 initialEuler;

    void Start() override;
    void LateUpdate() override;
};

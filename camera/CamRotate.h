#pragma once
// Showcase orbit: touch drags the view round the vehicle, otherwise it turns slowly.
#include "platform/Component.h"

class Transform;

class CamRotate : public Behaviour {
public:
    Ref<Transform> vehicleRoot;
    bool isEnable = false;
    float cameraRotateSpeed = 0;
    float cameraSpeedTouch = 10;
    // Current orbit step in degrees per frame.
    float x = 0;

    void Update() override;

    void stopRotation();
};

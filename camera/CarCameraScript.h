#pragma once
// The follow camera that keeps its own heading: it does not turn with the car.
#include "platform/Component.h"

class Transform;

class CarCameraScript : public Behaviour {
public:
    Ref<Transform> car;
    float distance = 6.4f;
    float height = 1.4f;
    float rotationDamping = 3;
    float heightDamping = 2;
    float zoomRatio = 0.5f;
    float defaultFOV = 60;
    // Heading wanted at the last physics step.
    float wantedAngle = 0;

    void FixedUpdate() override;
    void LateUpdate() override;
};

#pragma once
// A forward ray that picks the enemy car in front of the camera.
#include "platform/Component.h"

class TVX_CarController;

class CameraRaycast1 : public Behaviour {
public:
    // The last one created.
    static inline Ref<CameraRaycast1> Instance;
    float raycastDistance = 100;
    Ref<TVX_CarController> targetCar;

    void Awake() override;
    void Update() override;
};

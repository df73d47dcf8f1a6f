#pragma once
// Holds an object's world rotation fixed and sizes it by the camera's far plane.
#include "platform/Component.h"
#include "platform/Math.h"

class Camera;

class KeepUpright : public Behaviour {
public:
    // World rotation to hold, in degrees.
    Vector3 KeepRot{0, 180, 90};
    Quaternion WantedRot;
    Ref<Camera> Cam;
    float multiplaxer = 0.0102f;
    // Last computed size.
    float num = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Scale from the far clip plane of Cam.
    void SetSize();

private:
    // At the end of each frame, after every other per-frame step: rotation and size again.
    Routine Hold();
    Coroutine holding_;
};

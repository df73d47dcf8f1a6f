#pragma once
// Lets a reflection camera render at most FPS times per second.
#include "platform/Component.h"

class Camera;

class ReflectionCamLimiter : public Behaviour {
public:
    float FPS = 5;
    Ref<Camera> renderCam;

    void Start() override;

    // Every 1 / FPS seconds.
    void EnableCamera();
    // After each render the camera is switched off again.
    void OnPostRender();
};

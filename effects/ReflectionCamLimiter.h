#pragma once
// Lets a reflection camera render at most FPS times per second.
#include "platform/Component.h"

class Camera;

class ReflectionCamLimiter : public Behaviour {
public:
    // Renders a second; 0 or less is refused (the camera then renders every frame).
    float FPS = 5;
    Ref<Camera> renderCam;

    void Start() override;

    // Every 1 / FPS seconds.
    void EnableCamera();
    // After each render the camera is switched off again.
    void OnPostRender();
    bool OnMessage(std::string_view name) override;
};

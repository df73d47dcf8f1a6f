#pragma once
// Developer aid: the frame-time label in a larger font, for one scene only.
#include "platform/Component.h"

class fpsDisplay1 : public Behaviour {
public:
    // Smoothed frame time, in seconds.
    float deltaTime = 0;
    float XPosition = 0;
    float YPosition = 300;

    void Update() override;
    void OnGUI() override;
};

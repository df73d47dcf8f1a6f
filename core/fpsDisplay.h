#pragma once
// Developer aid: frame time and rate as a label; survives scene loads.
#include "platform/Component.h"

class fpsDisplay : public Behaviour {
public:
    // Smoothed frame time, in seconds.
    float deltaTime = 0;
    float XPosition = 0;
    float YPosition = 300;

    void Awake() override;
    void Update() override;
    void OnGUI() override;
};

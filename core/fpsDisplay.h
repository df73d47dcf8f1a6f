#pragma once
// Developer aid: frame time and rate as a label; survives scene loads.
#include <string>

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

    // "16.7 ms (60 fps)" for a smoothed frame time in seconds.
    static std::string FrameTimeText(float deltaTime);
    // The white, middle-left label both overlays draw, at a font size of
    // screen height / fontDivisor.
    static void DrawLabel(float x, float y, float deltaTime, int fontDivisor);
};

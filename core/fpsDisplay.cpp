/*
 * Smooths the frame time in Update and draws it in OnGUI, with static text and label helpers that
 * work without an instance.
 */
#include "core/fpsDisplay.h"

#include "core/Utils.h"
#include "platform/Gui.h"
#include "platform/Scene.h"
#include "platform/Time.h"

void fpsDisplay::Awake() { DontDestroyOnLoad(gameObject()); }

// Moves a tenth of the way each frame, so a steady rate shows about 65% of its value after ten
// frames from 0.
void fpsDisplay::Update() { deltaTime += (Time::deltaTime - deltaTime) * 0.1f; }

void fpsDisplay::OnGUI() { DrawLabel(XPosition, YPosition, deltaTime, 25); }

std::string fpsDisplay::FrameTimeText(float deltaTime) {
    // Zero until the first update, hence the guard.
    const float fps = deltaTime > 0 ? 1.0f / deltaTime : 0.0f;
    return Utils::FormatFixed(deltaTime * 1000.0f, 1) + " ms (" + Utils::FormatFixed(fps, 0) + " fps)";
}

void fpsDisplay::DrawLabel(float x, float y, float deltaTime, int fontDivisor) {
    const int h = Screen::height;
    GUIStyle style;
    style.alignment = TextAnchor::MiddleLeft;
    style.fontSize = h / fontDivisor;
    style.normal.textColor = Color::white();
    GUI::Label(Rect(x, y, static_cast<float>(Screen::width), static_cast<float>(h / 50)),
               FrameTimeText(deltaTime), style);
}

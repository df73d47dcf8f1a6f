/*
 * Smooths its own frame time and draws it through fpsDisplay's label.
 */
#include "core/fpsDisplay1.h"

#include "core/fpsDisplay.h"
#include "platform/Time.h"

void fpsDisplay1::Update() { deltaTime += (Time::deltaTime - deltaTime) * 0.1f; }

void fpsDisplay1::OnGUI() { fpsDisplay::DrawLabel(XPosition, YPosition, deltaTime, 10); }

#pragma once
// The gameplay HUD's widgets beyond the basic counters: coin pop-up and
// burst, maps and their cameras, the phone, the challenge panels, and the
// two reward panels with their claim buttons.
class GameObject;
class Transform;
class UiManager;

namespace content {
// `hud` is the HUD group (shown when the intro ends), `canvas` the UI root.
void BuildHudWidgets(UiManager* ui, Transform* canvas, GameObject* hud);
}  // namespace content

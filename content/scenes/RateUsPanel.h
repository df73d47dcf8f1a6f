#pragma once
// The rate-us prompt of the gameplay UI: the object the UI switches on after
// its delay, the five-star panel, and the object that asks for the review.
class GameObject;
class Transform;
class UiManager;

namespace content {
// `hud` is hidden while the panel is open.
void BuildRateUsPanel(UiManager* ui, Transform* canvas, GameObject* hud);
}  // namespace content

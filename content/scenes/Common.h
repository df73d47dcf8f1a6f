#pragma once
// Small helpers the scene builders share: widgets on the reference canvas.
#include <string>

#include "platform/Math.h"

class GameObject;
class Transform;
class Image;
class Text;
class Button;

namespace content {
GameObject* MakeCanvas(const std::string& name);
// A widget object with a rect at (x, y, w, h) on its parent, top-left origin.
GameObject* MakeWidget(const std::string& name, Transform* parent, Rect rect);
Image* MakeImage(const std::string& name, Transform* parent, Rect rect, Color color,
                 const std::string& sprite = {});
Text* MakeText(const std::string& name, Transform* parent, Rect rect, const std::string& text,
               int fontSize = 32);
// Named after the operation its click calls, so scripts can find it.
Button* MakeButton(const std::string& name, Transform* parent, Rect rect, const std::string& label);
// A full-screen loading screen with its filling bar, hidden. Showing it runs
// the game at normal speed, so a load started while paused or in slow motion
// still arrives on time.
GameObject* MakeLoadingScreen(Transform* canvas, Color background);
// The persistent managers every scene may hold; duplicates remove themselves.
void MakeManagers();
// The persistent sound manager with the game's clips; a copy removes itself.
void MakeSoundManager();
}  // namespace content

#include "content/scenes/Common.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace content {
// The menu screens come with the menu; for now the scene holds the managers
// (so it can be entered on its own) and a backdrop.
void BuildMenuScene() {
    MakeManagers();
    auto* canvas = MakeCanvas("MenuCanvas");
    MakeImage("Background", canvas->transform(), {0, 0, kCanvasWidth, kCanvasHeight},
              Color(0.1f, 0.12f, 0.16f));
    MakeText("Title", canvas->transform(), {460, 120, 1000, 140}, "DENTWORKS", 100);
}
}  // namespace content

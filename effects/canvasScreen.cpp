#include "effects/canvasScreen.h"

#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

void canvasScreen::Start() { cam = Camera::main(); }

void canvasScreen::Update() {
    auto* t = target.get();
    auto* c = cam.get();
    if (!t || !c) return;
    const Vector3 screen = c->WorldToScreenPoint(t->position());
    auto* rt = GetComponent<RectTransform>();
    if (!rt) {
        transform()->SetPosition(screen);
        return;
    }
    // A target behind the camera would come out mirrored in front: park the marker off the canvas.
    const Vector2 at =
        screen.z > 0 ? CanvasPointFromScreen({screen.x, screen.y}) : Vector2(-kCanvasWidth, -kCanvasHeight);
    const Vector2 size = rt->sizeDelta;
    rt->SetRect(Rect(at.x - size.x / 2, at.y - size.y / 2, size.x, size.y));
}

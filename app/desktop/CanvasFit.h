#pragma once
// The 1920x1080 reference canvas fitted into a window, keeping its aspect:
// scaled to the smaller ratio and centred (bars on the longer side).
#include "platform/Math.h"

struct CanvasFit {
    float scale = 1;
    Vector2 offset;  // window pixels of the canvas origin (top left)

    static CanvasFit For(float windowWidth, float windowHeight);
    Vector2 ToWindow(Vector2 canvas) const {
        return {offset.x + canvas.x * scale, offset.y + canvas.y * scale};
    }
    Vector2 ToCanvas(Vector2 window) const {
        return {(window.x - offset.x) / scale, (window.y - offset.y) / scale};
    }
    Rect ToWindow(Rect r) const;
};

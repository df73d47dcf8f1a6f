/*
 * Uses the smaller ratio: a 1920x1200 window gives scale 1 and a 60 pixel bar at the top. The tiny
 * minimum keeps ToCanvas from dividing by zero in an empty window.
 */
#include "app/desktop/CanvasFit.h"

#include <algorithm>

#include "platform/UI.h"

CanvasFit CanvasFit::For(float windowWidth, float windowHeight) {
    CanvasFit f;
    f.scale = std::max(1e-6f, std::min(windowWidth / kCanvasWidth, windowHeight / kCanvasHeight));
    f.offset = {(windowWidth - kCanvasWidth * f.scale) * 0.5f,
                (windowHeight - kCanvasHeight * f.scale) * 0.5f};
    return f;
}

Rect CanvasFit::ToWindow(Rect r) const {
    Vector2 p = ToWindow(Vector2(r.x, r.y));
    return {p.x, p.y, r.width * scale, r.height * scale};
}

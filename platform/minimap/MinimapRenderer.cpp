/*
 * Turns live markers into canvas icons: the camera maps each world position to 0..1 coordinates,
 * which are then scaled into this renderer's rect.
 */
#include "platform/minimap/MinimapRenderer.h"

#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapCamera.h"
#include "platform/minimap/MinimapMarker.h"

bool MinimapRenderer::shown() const {
    auto* cam = camera.get();
    return isActiveAndEnabled() && cam && cam->isActiveAndEnabled();
}

Rect MinimapRenderer::mapRect() const {
    if (auto* rt = GetComponent<RectTransform>()) return rt->canvasRect();
    return {0, 0, kCanvasWidth, kCanvasHeight};
}

std::vector<MinimapRenderer::Icon> MinimapRenderer::Icons() const {
    std::vector<Icon> out;
    if (!shown()) return out;
    MinimapCamera* cam = camera.get();
    Rect r = mapRect();
    for (MinimapMarker* m : MinimapMarker::LiveMarkers()) {
        Transform* t = m->transform();
        Vector2 uv = cam->WorldToMap(t->position());
        // Only the centre is tested, so an icon at the edge can reach outside the rect.
        if (uv.x < 0 || uv.x > 1 || uv.y < 0 || uv.y > 1) continue;
        // Turn relative to the map, wrapped the short way: map at 350, object at 10 gives 20.
        float rotation = m->rotateWithObject ? Mathf::DeltaAngle(cam->yaw(), t->eulerAngles().y) : 0.0f;
        out.push_back({m, {r.x + uv.x * r.width, r.y + uv.y * r.height}, {m->size.x, m->size.z}, rotation});
    }
    return out;
}

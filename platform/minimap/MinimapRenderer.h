#pragma once
// The UI image that shows a minimap camera's view, with the markers placed on
// it. Shown while enabled on an active object with a live, enabled camera.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class MinimapCamera;
class MinimapMarker;

class MinimapRenderer : public Behaviour {
public:
    Ref<MinimapCamera> camera;

    bool shown() const;

    struct Icon {
        MinimapMarker* marker;
        Vector2 centre;  // canvas pixels
        Vector2 size;    // canvas pixels
        float rotation;  // degrees clockwise on screen
    };
    // Markers inside this renderer's rect, in drawing order; none when hidden.
    std::vector<Icon> Icons() const;
    // The rect the map is drawn in (its RectTransform's, else the whole canvas).
    Rect mapRect() const;
};

#pragma once
// An object's icon on the minimap. Enabled markers on active objects are
// listed for the front end; lower `order` is drawn first, so higher sits on top.
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"
#include "platform/Math.h"

class MinimapMarker : public Behaviour {
public:
    Sprite* sprite = nullptr;
    // Icon size on the map in canvas pixels: x across, z up the map (y unused).
    Vector3 size{20, 0, 20};
    int order = 0;
    bool rotateWithObject = true;
    Color color = Color::white();

    void OnEnable() override;
    void OnDisable() override;

    // Shown markers by `order`, ties in the order they were enabled.
    static std::vector<MinimapMarker*> LiveMarkers();
};

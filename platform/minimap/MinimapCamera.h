#pragma once
// A top-down camera for the minimap or the full map: hovers `height` above its
// target and sees a square `2 * size` metres across, turning with the target's
// heading when asked.
#include "platform/Component.h"
#include "platform/Math.h"

class Transform;

class MinimapCamera : public Behaviour {
public:
    Ref<Transform> target;
    float height = 100;
    float size = 60;  // half the side of the square it sees, in metres
    bool rotateWithTarget = false;

    void LateUpdate() override { Follow(); }
    // Moves over the target now.
    void Follow();

    // Where a world point falls on the map: (0, 0) top left, (1, 1) bottom
    // right, the map's up being the camera's heading; outside 0..1 when unseen.
    Vector2 WorldToMap(Vector3 world) const;
    // Heading the map is turned to (degrees about y).
    float yaw() const;
};

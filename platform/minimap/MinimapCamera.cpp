#include "platform/minimap/MinimapCamera.h"

#include "platform/Transform.h"

void MinimapCamera::Follow() {
    Transform* self = transform();
    Transform* t = target.get();
    if (!self || !t) return;
    float heading = rotateWithTarget ? t->eulerAngles().y : 0.0f;
    self->SetPositionAndRotation(t->position() + Vector3(0, height, 0), Quaternion::Euler(90, heading, 0));
}

// From the camera's up vector: looking straight down, Euler angles cannot tell
// heading from roll, but up points along the map's up.
float MinimapCamera::yaw() const {
    Transform* self = transform();
    if (!self) return 0.0f;
    Vector3 up = self->up();
    if (up.x * up.x + up.z * up.z < 1e-8f) return 0.0f;
    return Mathf::Repeat(Mathf::Atan2(up.x, up.z) * Mathf::Rad2Deg, 360.0f);
}

Vector2 MinimapCamera::WorldToMap(Vector3 world) const {
    Transform* self = transform();
    Vector3 centre = self ? self->position() : Vector3::zero();
    Vector3 offset = Quaternion::Euler(0, -yaw(), 0) * (world - centre);
    float side = size > 0 ? 2.0f * size : 1.0f;
    // Forward is up on the map, and canvas y grows downwards.
    return {0.5f + offset.x / side, 0.5f - offset.z / side};
}

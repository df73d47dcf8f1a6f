#pragma once
// The steps the two simple follow cameras share.
class Camera;
class Transform;

namespace follow_rig {
// The car's yaw, or yaw + 180 while it reverses (forward speed below -0.1).
float WantedHeading(const Transform& car);
// Field of view widening with the car's speed over one physics step.
void Zoom(Camera* camera, const Transform& car, float defaultFOV, float zoomRatio);
// Behind the car along `yaw` at `distance`, easing to its height, looking at it.
void Place(Transform& self, const Transform& car, float yaw, float distance, float height,
           float heightDamping);
}  // namespace follow_rig

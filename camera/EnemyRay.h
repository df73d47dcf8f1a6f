#pragma once
// The forward ray both enemy-picking cameras cast.
class TVX_CarController;
class Transform;

namespace enemy_ray {
// The enemy car a ray along `eye`'s forward hits within `distance`, or null.
TVX_CarController* CarAhead(const Transform& eye, float distance);
}  // namespace enemy_ray

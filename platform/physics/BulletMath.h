#pragma once
// Inside the physics module only: our vectors and quaternions to Bullet's and
// back. Both use the same component order and products, so values map 1:1.
#include <LinearMath/btTransform.h>

#include "platform/Math.h"

namespace dw::physics {
inline btVector3 ToBt(Vector3 v) { return {v.x, v.y, v.z}; }
inline btQuaternion ToBt(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Vector3 FromBt(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline Quaternion FromBt(const btQuaternion& q) { return {q.x(), q.y(), q.z(), q.w()}; }
inline btTransform ToBt(Vector3 p, Quaternion q) { return btTransform(ToBt(q), ToBt(p)); }
}  // namespace dw::physics

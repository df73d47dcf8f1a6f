/*
 * World-space geometry for the collider shapes, and their entry into and removal from the physics
 * world. Enabling a collider adds it to the World; disabling or destroying it takes it out. Boxes,
 * spheres and capsules are worked out from the fields and the transform on each call, with nothing
 * cached. A convex mesh instead asks Bullet about the hull held in its world-side state, and falls
 * back to its bounding box when there is none.
 */
#include "platform/physics/Collider.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/NarrowPhaseCollision/btGjkEpa2.h>
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/World.h"

using dw::physics::FromBt;
using dw::physics::ToBt;
using dw::physics::World;

namespace {
Vector3 Abs(Vector3 v) { return {std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}; }
float MaxAbs(Vector3 v) { return std::max(std::fabs(v.x), std::max(std::fabs(v.y), std::fabs(v.z))); }

// World box around an oriented box of half extents h.
Bounds OrientedBounds(Vector3 center, Quaternion rot, Vector3 h) {
    Vector3 ax = rot * Vector3::right(), ay = rot * Vector3::up(), az = rot * Vector3::forward();
    // Each axis adds its reach along x, y and z. With h (1, 2, 3) turned 90 degrees about z, the
    // result is (2, 1, 3).
    Vector3 e = Abs(ax) * h.x + Abs(ay) * h.y + Abs(az) * h.z;
    return Bounds(center, e * 2.0f);
}

Vector3 ClosestOnSegment(Vector3 a, Vector3 b, Vector3 p) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    // A capsule with no straight part gives a zero-length segment, which would divide by zero
    // below.
    if (len2 <= 0) return a;
    float t = Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2);
    return a + ab * t;
}

// Capsule as segment and radius in the world.
void CapsuleWorld(const CapsuleCollider& c, Vector3& a, Vector3& b, float& r) {
    Transform* t = c.transform();
    Vector3 s = Abs(t->lossyScale());
    int d = Mathf::Clamp(c.direction, 0, 2);
    // The two axes across d, wrapped: d = 1 reads 2 and 0. Radius 0.5, height 2 and scale (1, 3,
    // 2) give r = 1 and half = 2, so 6 end to end.
    float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
    r = std::fabs(c.radius) * radial;
    // A height below the diameter leaves no segment: both ends meet at the center and the capsule
    // acts as a sphere.
    float half = std::max(0.0f, std::fabs(c.height) * s[d] * 0.5f - r);
    Vector3 axis;
    axis[d] = 1;
    Vector3 center = t->TransformPoint(c.center);
    Vector3 dir = t->rotation() * axis;
    a = center - dir * half;
    b = center + dir * half;
}

Vector3 ClosestOnSphere(Vector3 c, float r, Vector3 p) {
    Vector3 d = p - c;
    // Also catches p at the center, where there is no direction to normalize.
    if (d.sqrMagnitude() <= r * r) return p;
    return c + d.normalized() * r;
}
}  // namespace

Collider::~Collider() {
    if (World* w = World::Existing()) w->Remove(this);
}

void Collider::OnEnable() { World::Get().Add(this); }

void Collider::OnDisable() {
    if (World* w = World::Existing()) w->Remove(this);
}

Rigidbody* Collider::attachedRigidbody() const {
    return gameObject() ? gameObject()->GetComponentInParent<Rigidbody>() : nullptr;
}

Rigidbody* Collider::outermostRigidbody() const {
    Rigidbody* found = nullptr;
    // Goes on to the root instead of stopping at the first hit, so the last body found is the
    // outermost.
    for (const Transform* t = transform(); t; t = t->parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) found = rb;
    return found;
}

Bounds Collider::bounds() const {
    return Bounds(transform() ? transform()->position() : Vector3(), Vector3());
}

Vector3 Collider::ClosestPoint(Vector3 p) const { return bounds().ClosestPoint(p); }

Bounds BoxCollider::bounds() const {
    Transform* t = transform();
    Vector3 h = Vector3::Scale(Abs(t->lossyScale()), Abs(size)) * 0.5f;
    return OrientedBounds(t->TransformPoint(center), t->rotation(), h);
}

Vector3 BoxCollider::ClosestPoint(Vector3 p) const {
    Transform* t = transform();
    Vector3 h = Vector3::Scale(Abs(t->lossyScale()), Abs(size)) * 0.5f;
    Vector3 c = t->TransformPoint(center);
    Quaternion rot = t->rotation();
    // Only rotation and position are undone. Scale stays in h, so distances remain world lengths
    // and the clamped point is truly the nearest.
    Vector3 local = Quaternion::Inverse(rot) * (p - c);
    Vector3 clamped(Mathf::Clamp(local.x, -h.x, h.x), Mathf::Clamp(local.y, -h.y, h.y),
                    Mathf::Clamp(local.z, -h.z, h.z));
    return c + rot * clamped;
}

Bounds SphereCollider::bounds() const {
    Transform* t = transform();
    // The largest axis scale keeps it a sphere: radius 0.5 at scale (1, 2, 3) gives 1.5.
    float r = std::fabs(radius) * MaxAbs(t->lossyScale());
    return Bounds(t->TransformPoint(center), Vector3(r, r, r) * 2.0f);
}

Vector3 SphereCollider::ClosestPoint(Vector3 p) const {
    Transform* t = transform();
    return ClosestOnSphere(t->TransformPoint(center), std::fabs(radius) * MaxAbs(t->lossyScale()), p);
}

Bounds CapsuleCollider::bounds() const {
    Vector3 a, b;
    float r;
    CapsuleWorld(*this, a, b, r);
    Bounds out(a, Vector3());
    out.Encapsulate(b);
    // Extents are half sizes, so adding r once widens the box by r on both sides.
    out.extents += Vector3(r, r, r);
    return out;
}

Vector3 CapsuleCollider::ClosestPoint(Vector3 p) const {
    Vector3 a, b;
    float r;
    CapsuleWorld(*this, a, b, r);
    return ClosestOnSphere(ClosestOnSegment(a, b, p), r, p);
}

Bounds MeshCollider::bounds() const {
    Transform* t = transform();
    if (!sharedMesh || sharedMesh->vertices().empty()) return Bounds(t->position(), Vector3());
    Bounds local = sharedMesh->bounds();
    if (local.size() == Vector3()) {
        // Bounds never recalculated: take them from the vertices.
        local = Bounds(sharedMesh->vertices()[0], Vector3());
        // The result is not stored in the mesh, so every call walks the vertices again until its
        // bounds are set.
        for (auto v : sharedMesh->vertices()) local.Encapsulate(v);
    }
    Vector3 h = Vector3::Scale(Abs(t->lossyScale()), local.extents);
    return OrientedBounds(t->TransformPoint(local.center), t->rotation(), h);
}

Vector3 MeshCollider::ClosestPoint(Vector3 p) const {
    // Only a hull has an inside; a triangle mesh answers with its box.
    if (!convex || !sharedMesh) return ClosestPointOnBounds(p);
    if (!state_.p || !state_.p->shape) Physics::SyncTransforms();
    // Checked again because the sync may leave no shape; the cast below is valid only for a convex
    // one.
    if (!state_.p || !state_.p->shape || !state_.p->shape->shape->isConvex()) return ClosestPointOnBounds(p);
    auto* shape = static_cast<const btConvexShape*>(state_.p->shape->shape.get());
    Transform* t = transform();
    btGjkEpaSolver2::sResults res;
    btTransform w = ToBt(t->position(), t->rotation());
    btScalar d = btGjkEpaSolver2::SignedDistance(ToBt(p), 0, shape, w, res);
    // Zero or negative means p touches the hull or lies inside it. Otherwise witness 0 is the
    // nearest point on the hull, in world space.
    if (d <= 0) return p;
    return FromBt(res.witnesses[0]);
}

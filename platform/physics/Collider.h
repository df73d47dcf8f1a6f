#pragma once
// Collision shapes. A collider belongs to the nearest Rigidbody on its object
// or a parent (all of that body's colliders form one compound shape); without
// one it is static. Sizes follow the transform's lossy scale. Fields may be
// changed at any time: the shape is rebuilt before the next step.
#include <memory>

#include "platform/Component.h"
#include "platform/Math.h"
#include "platform/Mesh.h"

class Rigidbody;
namespace dw::physics {
struct ColliderState;
class World;
}  // namespace dw::physics

class Collider : public Behaviour {
public:
    Collider() = default;
    ~Collider() override;

    // Reports OnTriggerEnter/Stay/Exit instead of colliding; never pushes.
    bool isTrigger = false;
    // The material: combined with the other side's by averaging.
    float friction = 0.6f;
    float bounciness = 0;

    // World-space bounding box.
    virtual Bounds bounds() const;
    // The point on or in this collider nearest to p (p itself when inside).
    virtual Vector3 ClosestPoint(Vector3 p) const;
    Vector3 ClosestPointOnBounds(Vector3 p) const { return bounds().ClosestPoint(p); }
    // The nearest Rigidbody on this object or a parent.
    Rigidbody* attachedRigidbody() const;
    // The farthest one up: the whole vehicle when its parts are bodies of their own.
    Rigidbody* outermostRigidbody() const;

    void OnEnable() override;
    void OnDisable() override;

protected:
    enum class Kind { Box, Sphere, Capsule, Mesh, Wheel };
    explicit Collider(Kind k) : kind_(k) {}
    // World-side state; a copy starts without one.
    struct StateSlot {
        dw::physics::ColliderState* p = nullptr;
        StateSlot() = default;
        StateSlot(const StateSlot&) {}
        StateSlot& operator=(const StateSlot&) { return *this; }
    };
    Kind kind_ = Kind::Box;
    StateSlot state_;

private:
    friend class dw::physics::World;
};

class BoxCollider : public Collider {
public:
    BoxCollider() : Collider(Kind::Box) {}
    Vector3 center;
    Vector3 size{1, 1, 1};
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 p) const override;
};

class SphereCollider : public Collider {
public:
    SphereCollider() : Collider(Kind::Sphere) {}
    Vector3 center;
    float radius = 0.5f;
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 p) const override;
};

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() : Collider(Kind::Capsule) {}
    Vector3 center;
    float radius = 0.5f;
    float height = 2;   // end to end, caps included
    int direction = 1;  // axis: 0 x, 1 y, 2 z
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 p) const override;
};

class MeshCollider : public Collider {
public:
    MeshCollider() : Collider(Kind::Mesh) {}
    // Rebuilt when the pointer or the mesh's version changes.
    std::shared_ptr<Mesh> sharedMesh;
    // Convex hull when set; otherwise a triangle mesh. Only static colliders
    // keep the triangles: on a Rigidbody (kinematic too) it is the hull.
    bool convex = false;
    Bounds bounds() const override;
    Vector3 ClosestPoint(Vector3 p) const override;
};

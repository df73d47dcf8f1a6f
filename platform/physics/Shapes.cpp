/*
 * Turns colliders into Bullet shapes and settles which body each one counts for. ResolveOwner does
 * the work for one collider: it finds the owning body, moves the collider between lists when its
 * role changes, has BuildShape make the shape and works out the pose. A solid collider on a body
 * becomes a member of that body, which is marked shapeDirty; a static collider or a trigger gets a
 * collision object of its own from PlaceStatic. SyncTriggersOnBodies later carries triggers along
 * with their bodies. Owner and trigger flag must be settled before BuildShape, because they decide
 * how a mesh is built.
 */
#include "platform/physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

// Colliders: their shapes, which body each belongs to, and the collision
// objects of static colliders and triggers.
namespace dw::physics {
namespace {
// Hulls from meshes bigger than this are reduced first.
constexpr int kMaxHullPoints = 64;

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float MaxComp(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }
}  // namespace

ShapeHolder::ShapeHolder() = default;
ShapeHolder::~ShapeHolder() {
    shape.reset();  // before the triangle data it points into
    mesh.reset();
}

ColliderFields World::FieldsOf(const ColliderState& c) {
    const Collider* col = c.collider;
    ColliderFields f;
    f.kind = static_cast<int>(col->kind_);
    // A wheel never counts as a trigger, whatever its flag says. The layer is clamped because it
    // serves as a bit number in a 32-bit mask.
    f.trigger = col->isTrigger && !c.wheel;
    f.layer = Mathf::Clamp(col->gameObject()->layer, 0, 31);
    switch (col->kind_) {
        case Collider::Kind::Box: {
            auto* box = static_cast<const BoxCollider*>(col);
            f.center = box->center;
            f.size = box->size;
            break;
        }
        case Collider::Kind::Sphere: {
            auto* sphere = static_cast<const SphereCollider*>(col);
            f.center = sphere->center;
            f.radius = sphere->radius;
            break;
        }
        case Collider::Kind::Capsule: {
            auto* capsule = static_cast<const CapsuleCollider*>(col);
            f.center = capsule->center;
            f.radius = capsule->radius;
            f.height = capsule->height;
            f.direction = capsule->direction;
            break;
        }
        case Collider::Kind::Mesh: {
            auto* mc = static_cast<const MeshCollider*>(col);
            f.mesh = mc->sharedMesh.get();
            f.meshVersion = mc->sharedMesh ? mc->sharedMesh->version() : 0;
            f.convex = mc->convex;
            break;
        }
        case Collider::Kind::Wheel:
            break;
    }
    return f;
}

void World::ResolveOwner(ColliderState& c) {
    Collider* col = c.collider;
    Transform* t = col->transform();
    if (!t) return;

    // Is the cached chain of parents still the one above this collider?
    bool valid = c.resolvedAt == topology_ && !c.chain.empty();
    // An equal topology_ is not enough: each cached entry is compared with the present parent. If
    // the chain above has become shorter, p turns null, differs from the entry and ends the loop
    // before its parent is read.
    if (valid) {
        const Transform* p = t;
        for (size_t i = 0; i < c.chain.size(); ++i, p = p->parent())
            if (p != c.chain[i]) {
                valid = false;
                break;
            }
        // Without an owner the chain ran up to the root, so a parent above its last entry means
        // there is more to search. With an owner it ends at the body, and what lies above that
        // does not matter.
        if (valid && !c.owner && p != nullptr) valid = false;
    }
    BodyState* owner = c.owner;
    if (!valid) {
        c.chain.clear();
        owner = nullptr;
        Rigidbody* attached = nullptr;
        // One walk gives two answers: attached is the nearest Rigidbody, with or without a state,
        // and owner the nearest that has one. If the child's Rigidbody has no state but the
        // parent's has, attached is the child's and owner the parent's. The chain ends at the
        // owner's Transform, which the pose loop below relies on.
        for (const Transform* p = t; p; p = p->parent()) {
            c.chain.push_back(p);
            auto* rb = p->gameObject()->GetComponent<Rigidbody>();
            if (rb && !attached) attached = rb;
            if (rb && rb->state_.p) {
                owner = rb->state_.p;
                break;
            }
        }
        c.attached = attached;
        c.resolvedAt = topology_;
    }

    c.fields = FieldsOf(c);
    bool trigger = c.fields.trigger;
    int layer = c.fields.layer;
    bool roleChanged = !c.joined || owner != c.owner || trigger != c.trigger;
    if (roleChanged) {
        if (BodyState* old = c.owner) {
            if (std::erase(old->members, &c) > 0) old->shapeDirty = true;
            std::erase(old->wheels, c.wheel);
            old->wheelsDirty = true;
            ForgetCollider(*old, col);
        }
        // The object is thrown away, not changed, since its static, kinematic and no-response
        // flags are set only when PlaceStatic creates it.
        RemoveStaticObject(c);
        c.owner = owner;
        c.trigger = trigger;
        c.joined = true;
        if (owner) {
            if (c.wheel) {
                owner->wheels.push_back(c.wheel);
                owner->wheelsDirty = true;
            } else if (!trigger) {
                owner->members.push_back(&c);
                owner->shapeDirty = true;
            }
        }
        c.ownerInfo.body = trigger ? owner : nullptr;
        c.ownerInfo.trigger = trigger;
        std::erase(bodyTriggers_, &c);
        if (trigger && owner) bodyTriggers_.push_back(&c);
        c.placedAt = 0;
    }
    if (roleChanged || layer != c.layer) {
        c.layer = layer;
        uint32_t before = c.ownerInfo.collidesWith;
        UpdateOwnerFilter(c.ownerInfo, static_cast<uint32_t>(LayerMask::Bit(layer)));
        // Bullet may hold pairs found under the old mask; a fresh proxy has them filtered again.
        // Skipped when the mask came out the same.
        if (c.object && c.inWorld && before != c.ownerInfo.collidesWith)
            dynamics_->refreshBroadphaseProxy(c.object.get());
        if (owner && !trigger && !c.wheel) owner->shapeDirty = true;
    }
    if (c.wheel) return;

    // Shape and pose.
    BuildShape(c);
    Vector3 center;
    switch (col->kind_) {
        case Collider::Kind::Box:
            center = static_cast<BoxCollider*>(col)->center;
            break;
        case Collider::Kind::Sphere:
            center = static_cast<SphereCollider*>(col)->center;
            break;
        case Collider::Kind::Capsule:
            center = static_cast<CapsuleCollider*>(col)->center;
            break;
        case Collider::Kind::Mesh:
            center = c.hullCenter;
            break;
        default:
            break;
    }
    Vector3 relPos;
    Quaternion relRot;
    if (owner) {
        // Composed from local poses up to the body, so it does not change as the body moves.
        Vector3 x = center;
        Quaternion r = Quaternion::identity();
        // Stops short of the last entry, the body itself, whose scale is applied afterwards while
        // its position and rotation stay out. A child at x = 1 with scale 2 and centre x = 0.5
        // gives 1 + 2 * 0.5 = 2, and a body scale of 3 makes that 6. A collider on the body's own
        // object skips the loop.
        for (size_t i = 0; i + 1 < c.chain.size(); ++i) {
            const Transform* p = c.chain[i];
            x = p->localPosition() + p->localRotation() * Vector3::Scale(p->localScale(), x);
            r = p->localRotation() * r;
        }
        relPos = Vector3::Scale(owner->rb->transform()->lossyScale(), x);
        relRot = r;
    } else {
        relRot = t->rotation();
        relPos = t->position() + relRot * Vector3::Scale(t->lossyScale(), center);
    }
    // An unchanged pose stops here, so it does not mark the body's shape dirty. A static object is
    // moved at once together with its box in the broadphase, so queries can find it in the new
    // place before the next step.
    if (relPos != c.relPos || !(relRot == c.relRot)) {
        c.relPos = relPos;
        c.relRot = relRot;
        c.placedAt = 0;
        if (owner && !trigger) owner->shapeDirty = true;
        if (!owner && c.object && c.inWorld) {
            c.object->setWorldTransform(ToBt(relPos, relRot));
            dynamics_->updateSingleAabb(c.object.get());
        }
    }
    if (!owner || trigger) PlaceStatic(c, true);
}

Rigidbody* World::AttachedRigidbody(const Collider& c) {
    const ColliderState* s = c.state_.p;
    // The cached answer holds only once ResolveOwner has joined the collider and pending is not
    // set; until then the collider is asked.
    if (s && s->joined && !s->pending) return s->attached.get();
    return c.attachedRigidbody();
}

void World::UpdateOwnerFilter(Owner& o, uint32_t layers) {
    o.layerBits = layers;
    o.collidesWith = 0;
    // The union over the layers given: with bits 3 and 8 set, whatever layer 3 or layer 8 collides
    // with.
    for (int l = 0; l < 32; ++l)
        if ((layers >> l) & 1u) o.collidesWith |= LayerCollisionMask(l);
}

void World::BuildShape(ColliderState& c) {
    Collider* col = c.collider;
    Transform* t = col->transform();
    ShapeKey key;
    key.scale = AbsScale(t->lossyScale());
    key.kind = static_cast<int>(col->kind_);
    switch (col->kind_) {
        case Collider::Kind::Box:
            key.size = static_cast<BoxCollider*>(col)->size;
            break;
        case Collider::Kind::Sphere:
            key.radius = static_cast<SphereCollider*>(col)->radius;
            break;
        case Collider::Kind::Capsule: {
            auto* capsule = static_cast<CapsuleCollider*>(col);
            key.radius = capsule->radius;
            key.height = capsule->height;
            key.direction = capsule->direction;
            break;
        }
        case Collider::Kind::Mesh: {
            auto* mc = static_cast<MeshCollider*>(col);
            key.mesh = mc->sharedMesh.get();
            key.meshVersion = mc->sharedMesh ? mc->sharedMesh->version() : 0;
            key.convex = mc->convex;
            // A body's shape cannot carry a triangle mesh: it gets the hull.
            key.hullFallback = !mc->convex && c.owner && !c.trigger;
            break;
        }
        case Collider::Kind::Wheel:
            break;
    }
    // Same settings and scale as last time, so the shape is kept. The key includes hullFallback,
    // so a triangle mesh that joins or leaves a body is rebuilt even when nothing on the collider
    // was edited.
    if (c.shape && key == c.key) return;
    c.key = key;

    auto holder = std::make_shared<ShapeHolder>();
    Vector3 s = key.scale;
    float volume = 0;
    if (col->kind_ == Collider::Kind::Box) {
        Vector3 half = Vector3::Scale(AbsScale(key.size), s) * 0.5f;
        half = Vector3::Max(half, Vector3(1e-4f, 1e-4f, 1e-4f));
        auto box = std::make_unique<btBoxShape>(ToBt(half));
        float minHalf = std::min(half.x, std::min(half.y, half.z));
        // The margin shrinks with the thinnest side: a half size of 0.05 gives 0.01, while from
        // 0.2 up it is the full 0.04.
        box->setMargin(std::min(0.04f, minHalf * 0.2f));
        holder->shape = std::move(box);
        volume = 8 * half.x * half.y * half.z;
    } else if (col->kind_ == Collider::Kind::Sphere) {
        // A sphere cannot be stretched, so the largest scale counts: radius 0.5 under scale (1, 2,
        // 3) becomes 1.5.
        float r = std::max(1e-4f, std::fabs(key.radius) * MaxComp(s));
        holder->shape = std::make_unique<btSphereShape>(r);
        volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
    } else if (col->kind_ == Collider::Kind::Capsule) {
        int d = Mathf::Clamp(key.direction, 0, 2);
        float axisScale = s[d];
        float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        float r = std::max(1e-4f, std::fabs(key.radius) * radial);
        // Bullet wants the distance between the cap centres, while the collider has the full
        // length. Height 2 and radius 0.5 give 1; a height below twice the radius gives 0, which
        // is a sphere.
        float h = std::max(0.0f, std::fabs(key.height) * axisScale - 2 * r);
        if (d == 0)
            holder->shape = std::make_unique<btCapsuleShapeX>(r, h);
        else if (d == 1)
            holder->shape = std::make_unique<btCapsuleShape>(r, h);
        else
            holder->shape = std::make_unique<btCapsuleShapeZ>(r, h);
        volume = Mathf::PI * r * r * h + 4.0f / 3.0f * Mathf::PI * r * r * r;
    } else if (col->kind_ == Collider::Kind::Mesh) {
        auto* mc = static_cast<MeshCollider*>(col);
        const Mesh* mesh = mc->sharedMesh.get();
        if (!mesh || mesh->vertices().empty()) {
            holder->shape = std::make_unique<btEmptyShape>();
        } else {
            Bounds bb;
            bool first = true;
            for (auto v : mesh->vertices()) {
                Vector3 p = Vector3::Scale(v, t->lossyScale());
                if (first)
                    bb = Bounds(p, Vector3());
                else
                    bb.Encapsulate(p);
                first = false;
            }
            Vector3 size = bb.size();
            // Volume of the box round the mesh, not of the mesh itself. The floor covers a flat
            // mesh, whose box has none.
            volume = std::max(1e-6f, size.x * size.y * size.z);
            bool hull = key.convex || key.hullFallback || mesh->triangles().size() < 3;
            c.hullCenter = Vector3();
            if (hull) {
                // The corners of the mesh's own triangles (all its vertices when
                // it has none), round the middle of their box.
                std::vector<Vector3> corners;
                const auto& verts = mesh->vertices();
                const int n = static_cast<int>(verts.size());
                if (mesh->triangles().size() >= 3) {
                    std::vector<char> used(verts.size(), 0);
                    const auto& tris = mesh->triangles();
                    // Vertices that no triangle uses could swell the hull, so they are left out.
                    // Indices out of range are passed over, and if nothing is left corners falls
                    // back to all vertices.
                    for (size_t i = 0; i + 2 < tris.size(); i += 3)
                        for (size_t k = 0; k < 3; ++k)
                            if (int idx = tris[i + k]; idx >= 0 && idx < n)
                                used[static_cast<size_t>(idx)] = 1;
                    for (int i = 0; i < n; ++i)
                        if (used[static_cast<size_t>(i)]) corners.push_back(verts[static_cast<size_t>(i)]);
                }
                if (corners.empty()) corners = verts;
                Bounds box(corners.front(), Vector3());
                for (const Vector3& v : corners) box.Encapsulate(v);
                // Kept unscaled, since ResolveOwner uses it as the collider's centre and scales it
                // there. Corners from x = 2 to 4 give 3, and at scale 1 the hull then spans -1 to
                // 1.
                c.hullCenter = box.center;
                btConvexHullShape raw;
                for (const Vector3& v : corners)
                    raw.addPoint(ToBt(Vector3::Scale(v - c.hullCenter, t->lossyScale())), false);
                raw.recalcLocalAabb();
                auto out = std::make_unique<btConvexHullShape>();
                if (raw.getNumPoints() > kMaxHullPoints) {
                    btShapeHull reduce(&raw);
                    reduce.buildHull(raw.getMargin());
                    for (int i = 0; i < reduce.numVertices(); ++i)
                        out->addPoint(reduce.getVertexPointer()[i], false);
                } else {
                    for (int i = 0; i < raw.getNumPoints(); ++i)
                        out->addPoint(raw.getUnscaledPoints()[i], false);
                }
                out->recalcLocalAabb();
                out->setMargin(0.01f);
                holder->shape = std::move(out);
            } else {
                // Bullet keeps only pointers to these arrays, so the holder owns them and they
                // must not grow once the vertex array below is made.
                holder->vertices.reserve(mesh->vertices().size() * 3);
                for (auto v : mesh->vertices()) {
                    Vector3 p = Vector3::Scale(v, t->lossyScale());
                    holder->vertices.insert(holder->vertices.end(), {p.x, p.y, p.z});
                }
                int n = static_cast<int>(mesh->vertices().size());
                // With 8 vertices an index of 12 becomes 7, so no triangle reads past the end.
                // Indices left over from an incomplete triangle are cut: 7 become 6.
                for (int idx : mesh->triangles()) holder->indices.push_back(Mathf::Clamp(idx, 0, n - 1));
                holder->indices.resize(holder->indices.size() / 3 * 3);
                auto iva = std::make_unique<btTriangleIndexVertexArray>(
                    static_cast<int>(holder->indices.size() / 3), holder->indices.data(), 3 * sizeof(int), n,
                    holder->vertices.data(), 3 * sizeof(float));
                holder->shape = std::make_unique<btBvhTriangleMeshShape>(iva.get(), true);
                holder->mesh = std::move(iva);
            }
        }
    }
    holder->shape->setUserPointer(&c);
    // The old holder is shared and may live on elsewhere; its shape must no longer point back at
    // this collider.
    if (c.shape && c.shape->shape) c.shape->shape->setUserPointer(nullptr);
    c.shape = std::move(holder);
    c.volume = std::max(volume, 1e-9f);
    if (c.owner && !c.trigger) c.owner->shapeDirty = true;
    if (c.object) {
        // Has to happen before Bullet uses the object again, as the shape it pointed to may have
        // gone with its last holder. The proxy is refreshed because its pairs and bounds belong to
        // the old shape.
        c.object->setCollisionShape(c.shape->shape.get());
        if (c.inWorld) dynamics_->refreshBroadphaseProxy(c.object.get());
    }
}

void World::PlaceStatic(ColliderState& c, bool create) {
    if (!c.shape) return;
    if (!c.object && create) {
        c.object = std::make_unique<btCollisionObject>();
        c.object->setUserPointer(&c.ownerInfo);
        c.object->setCollisionShape(c.shape->shape.get());
        int flags = btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK;
        if (c.trigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
        // A trigger on a body is moved along by SyncTriggersOnBodies, hence kinematic and kept
        // from falling asleep; an object without an owner is static.
        if (c.owner)
            flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
        else
            flags |= btCollisionObject::CF_STATIC_OBJECT;
        c.object->setCollisionFlags(flags);
        c.object->setFriction(c.collider->friction);
        c.object->setRestitution(c.collider->bounciness);
        if (c.owner) {
            c.object->setActivationState(DISABLE_DEACTIVATION);
            Vector3 fp;
            Quaternion fr;
            if (c.owner->body) {
                BodyFrame(*c.owner, fp, fr);
            } else {
                fp = c.owner->rb->transform()->position();
                fr = c.owner->rb->transform()->rotation();
            }
            c.object->setWorldTransform(ToBt(fp + fr * c.relPos, fr * c.relRot));
        } else {
            c.object->setActivationState(ISLAND_SLEEPING);
            c.object->setWorldTransform(ToBt(c.relPos, c.relRot));
        }
        dynamics_->addCollisionObject(c.object.get(), btBroadphaseProxy::DefaultFilter,
                                      btBroadphaseProxy::AllFilter);
        c.inWorld = true;
    }
}

void World::RemoveStaticObject(ColliderState& c) {
    // Bullet holds a bare pointer, so the object has to leave the world before it is freed.
    if (c.object && c.inWorld && dynamics_) dynamics_->removeCollisionObject(c.object.get());
    c.inWorld = false;
    c.object.reset();
}

void World::SyncTriggersOnBodies() {
    bodiesMoved_ = false;
    for (ColliderState* t : bodyTriggers_) {
        ColliderState& c = *t;
        if (!c.trigger || !c.owner || !c.object || !c.owner->body) continue;
        // placedAt holds the pose version last used, so a trigger whose body has not moved is
        // skipped. ResolveOwner sets it back to 0 when the role or the relative pose changes.
        if (c.placedAt == c.owner->poseVersion) continue;
        c.placedAt = c.owner->poseVersion;
        Vector3 fp;
        Quaternion fr;
        BodyFrame(*c.owner, fp, fr);
        // A body at (10, 0, 0) turned half round the y axis, with relPos (1, 0, 0), puts the
        // trigger at (9, 0, 0).
        c.object->setWorldTransform(ToBt(fp + fr * c.relPos, fr * c.relRot));
        dynamics_->updateSingleAabb(c.object.get());
    }
}

}  // namespace dw::physics

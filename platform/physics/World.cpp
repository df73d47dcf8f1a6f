#include "platform/physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionShapes/btShapeHull.h>
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"

namespace dw::physics {
namespace {
World* g_world = nullptr;

// A contact this far apart (m) still counts as touching; the solver may not
// have pushed yet when the bodies are closing in.
constexpr float kTouchDistance = 0.005f;
// Hulls from meshes bigger than this are reduced first.
constexpr int kMaxHullPoints = 64;

const Owner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
}

bool Allowed(const Owner& a, const Owner& b) {
    if (a.body && a.body == b.body) return false;
    if ((a.collidesWith & b.layerBits) == 0 || (b.collidesWith & a.layerBits) == 0) return false;
    // A trigger needs a body on one side; solid pairs need a dynamic body on one side.
    if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
    return a.Dynamic() || b.Dynamic();
}

// Per-child layer filtering inside compound bodies.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = s0 ? static_cast<const ColliderState*>(s0->getUserPointer()) : nullptr;
    auto* c1 = s1 ? static_cast<const ColliderState*>(s1->getUserPointer()) : nullptr;
    if (!c0 || !c1) return true;
    return (LayerCollisionMask(c0->layer) >> c1->layer) & 1u;
}

// The material of each collider, averaged.
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1) {
    const Owner* o0 = OwnerOf(w0->getCollisionObject());
    const Owner* o1 = OwnerOf(w1->getCollisionObject());
    if (!o0 || !o1) return false;
    Collider* c0 = o0->ColliderAt(index0);
    Collider* c1 = o1->ColliderAt(index1);
    if (!c0 || !c1) return false;
    cp.m_combinedFriction = std::max(0.0f, (c0->friction + c1->friction) * 0.5f);
    cp.m_combinedRestitution = std::max(0.0f, (c0->bounciness + c1->bounciness) * 0.5f);
    return false;
}

Vector3 AbsScale(Vector3 s) { return {std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)}; }
float MaxComp(Vector3 v) { return std::max(v.x, std::max(v.y, v.z)); }

Vector3 Divide(Vector3 a, Vector3 b) {
    return {b.x != 0 ? a.x / b.x : 0.0f, b.y != 0 ? a.y / b.y : 0.0f, b.z != 0 ? a.z / b.z : 0.0f};
}

}  // namespace

ShapeHolder::ShapeHolder() = default;
ShapeHolder::~ShapeHolder() {
    shape.reset();  // before the triangle data it points into
    mesh.reset();
}

Collider* Owner::ColliderAt(int childIndex) const {
    if (isBody) {
        if (!body) return nullptr;
        if (!body->usesCompound) return body->colliders.empty() ? nullptr : body->colliders[0];
        if (childIndex < 0 || childIndex >= static_cast<int>(body->colliders.size())) return nullptr;
        return body->colliders[static_cast<size_t>(childIndex)];
    }
    return collider ? collider->collider : nullptr;
}

bool Owner::Dynamic() const { return isBody && body && !body->kinematic; }

struct World::Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Owner* a = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Owner* b = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        if (!a || !b) return false;
        return Allowed(*a, *b);
    }
};

// ---------------------------------------------------------------- lifetime

World::World() = default;
World::~World() { DestroyWorld(); }

World& World::Get() {
    // Lives as long as the engine: objects torn down at exit may still call in.
    if (!g_world) g_world = new World();
    g_world->EnsureWorld();
    return *g_world;
}

World* World::Existing() { return g_world && g_world->dynamics_ ? g_world : nullptr; }

void World::EnsureWorld() {
    if (dynamics_) {
        if (Engine::Get().physics() != this) Engine::Get().SetPhysics(this);
        return;
    }
    config_ = std::make_unique<btDefaultCollisionConfiguration>();
    dispatcher_ = std::make_unique<btCollisionDispatcher>(config_.get());
    broadphase_ = std::make_unique<btDbvtBroadphase>();
    solver_ = std::make_unique<btSequentialImpulseConstraintSolver>();
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    filter_ = std::make_unique<Filter>();
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are asleep and keep their boxes until they are moved.
    dynamics_->setForceUpdateAllAabbs(false);
    gravity_ = Physics::gravity;
    dynamics_->setGravity(ToBt(gravity_));
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    aabbsStale_ = false;
    Engine::Get().SetPhysics(this);
}

void World::DestroyWorld() {
    if (!dynamics_) return;
    for (auto& j : joints_) {
        DestroyConstraint(*j);
        if (j->joint) j->joint->state_.p = nullptr;
    }
    joints_.clear();
    for (auto& c : colliders_) {
        RemoveStaticObject(*c);
        if (c->collider) c->collider->state_.p = nullptr;
    }
    for (auto& b : bodies_) {
        RemoveBodyFromWorld(*b);
        if (b->rb) b->rb->state_.p = nullptr;
    }
    bodies_.clear();
    colliders_.clear();
    touching_.clear();
    now_.clear();
    nowCount_ = 0;
    dynamics_.reset();
    filter_.reset();
    solver_.reset();
    broadphase_.reset();
    dispatcher_.reset();
    config_.reset();
}

void World::Clear() {
    DestroyWorld();
    Physics::gravity = Vector3(0.0f, -9.81f, 0.0f);
    Physics::ResetLayerCollisions();
    filterDirty_ = false;
}

// ---------------------------------------------------------------- registration

void World::Add(Collider* c) {
    if (c->state_.p) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = c;
    s->wheel = dynamic_cast<WheelCollider*>(c);
    s->ownerInfo.collider = s.get();
    c->state_.p = s.get();
    colliders_.push_back(std::move(s));
}

void World::Remove(Collider* c) {
    ColliderState* s = c->state_.p;
    if (!s) return;
    c->state_.p = nullptr;
    if (s->wheel) s->wheel->grounded_ = false;
    if (s->shape && s->shape->shape) s->shape->shape->setUserPointer(nullptr);
    if (BodyState* b = s->owner) {
        std::erase(b->members, s);
        std::erase(b->wheels, s->wheel);
        b->wheelsDirty = true;
        for (auto& slot : b->colliders)
            if (slot == c) slot = nullptr;
        b->shapeDirty = true;
    }
    RemoveStaticObject(*s);
    for (auto it = colliders_.begin(); it != colliders_.end(); ++it)
        if (it->get() == s) {
            colliders_.erase(it);
            break;
        }
}

void World::Add(Rigidbody* rb) {
    if (rb->state_.p) return;
    auto s = std::make_unique<BodyState>();
    s->rb = rb;
    s->ownerInfo.body = s.get();
    s->ownerInfo.isBody = true;
    rb->state_.p = s.get();
    bodies_.push_back(std::move(s));
    ++topology_;
}

void World::Remove(Rigidbody* rb) {
    BodyState* b = rb->state_.p;
    if (!b) return;
    rb->state_.p = nullptr;
    // Keep the pose and motion the game last saw, should the body come back.
    if (b->body) {
        rb->pendingVelocity_ = FromBt(b->body->getLinearVelocity());
        rb->pendingAngularVelocity_ = FromBt(b->body->getAngularVelocity());
    }
    DropJointsOf(b);
    for (auto& c : colliders_) {
        if (c->owner != b) continue;
        // Its colliders turn static at the next sync; triggers leave the world now.
        if (c->trigger) RemoveStaticObject(*c);
        c->owner = nullptr;
        c->resolvedAt = 0;
    }
    RemoveBodyFromWorld(*b);
    for (auto it = bodies_.begin(); it != bodies_.end(); ++it)
        if (it->get() == b) {
            bodies_.erase(it);
            break;
        }
    ++topology_;
}

void World::Add(Joint* j) {
    if (j->state_.p) return;
    auto s = std::make_unique<JointState>();
    s->joint = j;
    j->state_.p = s.get();
    joints_.push_back(std::move(s));
}

void World::Remove(Joint* j) {
    JointState* s = j->state_.p;
    if (!s) return;
    j->state_.p = nullptr;
    DestroyConstraint(*s);
    for (auto it = joints_.begin(); it != joints_.end(); ++it)
        if (it->get() == s) {
            joints_.erase(it);
            break;
        }
}

BodyState* World::StateOf(Rigidbody* rb) { return rb ? rb->state_.p : nullptr; }

// ---------------------------------------------------------------- sync

void World::Sync() {
    if (!dynamics_) return;
    if (Physics::gravity != gravity_) {
        gravity_ = Physics::gravity;
        dynamics_->setGravity(ToBt(gravity_));
    }
    if (filterDirty_) {
        filterDirty_ = false;
        // Only objects whose partners changed lose their pairs.
        auto refilter = [&](Owner& o, btCollisionObject* obj, bool inWorld) {
            uint32_t before = o.collidesWith;
            UpdateOwnerFilter(o, o.layerBits);
            if (obj && inWorld && before != o.collidesWith) dynamics_->refreshBroadphaseProxy(obj);
        };
        for (auto& b : bodies_) refilter(b->ownerInfo, b->body.get(), b->inWorld);
        for (auto& c : colliders_) refilter(c->ownerInfo, c->object.get(), c->inWorld);
    }

    for (auto& b : bodies_) {
        Rigidbody* rb = b->rb;
        if (rb->automaticCenterOfMass && b->placed && rb->centerOfMass != b->comApplied)
            rb->automaticCenterOfMass = false;  // the game set it
        if (rb->automaticCenterOfMass != b->autoComApplied ||
            (!rb->automaticCenterOfMass && rb->centerOfMass != b->comApplied))
            b->shapeDirty = true;
    }

    for (auto& c : colliders_) ResolveOwner(*c);

    for (auto& b : bodies_) {
        if (b->shapeDirty)
            RebuildBody(*b);
        else if (b->rb->mass != b->mass || b->rb->isKinematic != b->kinematic)
            UpdateMass(*b);
        ApplyBodyConfig(*b);
        PlaceBody(*b);
    }
    SyncTriggersOnBodies();
    for (auto& j : joints_) SyncJoint(*j);
}

void World::ResolveOwner(ColliderState& c) {
    Collider* col = c.collider;
    Transform* t = col->transform();
    if (!t) return;

    // Is the cached chain of parents still the one above this collider?
    bool valid = c.resolvedAt == topology_ && !c.chain.empty();
    if (valid) {
        const Transform* p = t;
        for (size_t i = 0; i < c.chain.size(); ++i, p = p->parent())
            if (p != c.chain[i]) {
                valid = false;
                break;
            }
        if (valid && !c.owner && p != nullptr) valid = false;
    }
    BodyState* owner = c.owner;
    if (!valid) {
        c.chain.clear();
        owner = nullptr;
        for (const Transform* p = t; p; p = p->parent()) {
            c.chain.push_back(p);
            if (auto* rb = p->gameObject()->GetComponent<Rigidbody>(); rb && rb->state_.p) {
                owner = rb->state_.p;
                break;
            }
        }
        c.resolvedAt = topology_;
    }

    bool trigger = col->isTrigger && !c.wheel;
    int layer = Mathf::Clamp(col->gameObject()->layer, 0, 31);
    bool roleChanged = !c.joined || owner != c.owner || trigger != c.trigger;
    if (roleChanged) {
        if (BodyState* old = c.owner) {
            if (std::erase(old->members, &c) > 0) old->shapeDirty = true;
            std::erase(old->wheels, c.wheel);
            old->wheelsDirty = true;
            for (auto& slot : old->colliders)
                if (slot == col) slot = nullptr;
        }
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
    }
    if (roleChanged || layer != c.layer) {
        c.layer = layer;
        uint32_t before = c.ownerInfo.collidesWith;
        UpdateOwnerFilter(c.ownerInfo, static_cast<uint32_t>(LayerMask::Bit(layer)));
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
        default:
            break;
    }
    Vector3 relPos;
    Quaternion relRot;
    if (owner) {
        // Composed from local poses up to the body, so it does not change as the body moves.
        Vector3 x = center;
        Quaternion r = Quaternion::identity();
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
    if (relPos != c.relPos || !(relRot == c.relRot)) {
        c.relPos = relPos;
        c.relRot = relRot;
        if (owner && !trigger) owner->shapeDirty = true;
        if (!owner && c.object && c.inWorld) {
            c.object->setWorldTransform(ToBt(relPos, relRot));
            dynamics_->updateSingleAabb(c.object.get());
        }
    }
    if (!owner || trigger) PlaceStatic(c, true);
}

void World::UpdateOwnerFilter(Owner& o, uint32_t layers) {
    o.layerBits = layers;
    o.collidesWith = 0;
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
        box->setMargin(std::min(0.04f, minHalf * 0.2f));
        holder->shape = std::move(box);
        volume = 8 * half.x * half.y * half.z;
    } else if (col->kind_ == Collider::Kind::Sphere) {
        float r = std::max(1e-4f, std::fabs(key.radius) * MaxComp(s));
        holder->shape = std::make_unique<btSphereShape>(r);
        volume = 4.0f / 3.0f * Mathf::PI * r * r * r;
    } else if (col->kind_ == Collider::Kind::Capsule) {
        int d = Mathf::Clamp(key.direction, 0, 2);
        float axisScale = s[d];
        float radial = std::max(s[(d + 1) % 3], s[(d + 2) % 3]);
        float r = std::max(1e-4f, std::fabs(key.radius) * radial);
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
            volume = std::max(1e-6f, size.x * size.y * size.z);
            bool hull = key.convex || key.hullFallback || mesh->triangles().size() < 3;
            if (hull) {
                btConvexHullShape raw;
                for (auto v : mesh->vertices()) raw.addPoint(ToBt(Vector3::Scale(v, t->lossyScale())), false);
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
                holder->vertices.reserve(mesh->vertices().size() * 3);
                for (auto v : mesh->vertices()) {
                    Vector3 p = Vector3::Scale(v, t->lossyScale());
                    holder->vertices.insert(holder->vertices.end(), {p.x, p.y, p.z});
                }
                int n = static_cast<int>(mesh->vertices().size());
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
    if (c.shape && c.shape->shape) c.shape->shape->setUserPointer(nullptr);
    c.shape = std::move(holder);
    c.volume = std::max(volume, 1e-9f);
    if (c.owner && !c.trigger) c.owner->shapeDirty = true;
    if (c.object) {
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
    if (c.object && c.inWorld && dynamics_) dynamics_->removeCollisionObject(c.object.get());
    c.inWorld = false;
    c.object.reset();
}

void World::SyncTriggersOnBodies() {
    for (auto& up : colliders_) {
        ColliderState& c = *up;
        if (!c.trigger || !c.owner || !c.object || !c.owner->body) continue;
        Vector3 fp;
        Quaternion fr;
        BodyFrame(*c.owner, fp, fr);
        c.object->setWorldTransform(ToBt(fp + fr * c.relPos, fr * c.relRot));
        dynamics_->updateSingleAabb(c.object.get());
    }
}

// ---------------------------------------------------------------- bodies

void World::BodyFrame(const BodyState& b, Vector3& pos, Quaternion& rot) {
    const btTransform& w = b.body->getWorldTransform();
    rot = FromBt(w.getRotation());
    pos = FromBt(w.getOrigin()) - rot * b.com;
}

void World::RebuildBody(BodyState& b) {
    b.shapeDirty = false;
    Rigidbody* rb = b.rb;
    Transform* t = rb->transform();
    if (!b.empty) b.empty = std::make_unique<btEmptyShape>();
    bool created = false;
    if (!b.body) {
        btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, b.empty.get(), btVector3(1, 1, 1));
        info.m_linearDamping = 0;
        info.m_angularDamping = 0;
        info.m_friction = 0.6f;
        b.body = std::make_unique<btRigidBody>(info);
        b.body->setUserPointer(&b.ownerInfo);
        b.body->setCollisionFlags(b.body->getCollisionFlags() |
                                  btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
        created = true;
    }

    // Centre of mass, in world units from the frame.
    Vector3 oldCom = b.com;
    Vector3 com;
    float totalVolume = 0;
    for (auto* m : b.members) totalVolume += m->volume;
    if (rb->automaticCenterOfMass) {
        if (b.members.size() == 1) {
            com = b.members[0]->relPos;
        } else if (totalVolume > 0) {
            for (auto* m : b.members) com += m->relPos * (m->volume / totalVolume);
        }
    } else {
        com = Vector3::Scale(rb->transform()->lossyScale(), rb->centerOfMass);
    }
    b.com = com;
    if (rb->automaticCenterOfMass) rb->centerOfMass = Divide(com, rb->transform()->lossyScale());
    b.comApplied = rb->centerOfMass;
    b.autoComApplied = rb->automaticCenterOfMass;

    // Shape: the one collider as it is when it sits on the centre of mass, else a compound.
    btCollisionShape* newShape = b.empty.get();
    std::unique_ptr<btCompoundShape> compound;
    std::vector<std::shared_ptr<ShapeHolder>> children;
    std::vector<Collider*> cols;
    bool usesCompound = false;
    if (b.members.size() == 1 && b.members[0]->relPos - com == Vector3() &&
        b.members[0]->relRot == Quaternion::identity()) {
        newShape = b.members[0]->shape->shape.get();
        children.push_back(b.members[0]->shape);
        cols.push_back(b.members[0]->collider);
    } else if (!b.members.empty()) {
        compound = std::make_unique<btCompoundShape>(true, static_cast<int>(b.members.size()));
        for (auto* m : b.members) {
            compound->addChildShape(ToBt(m->relPos - com, m->relRot), m->shape->shape.get());
            children.push_back(m->shape);
            cols.push_back(m->collider);
        }
        newShape = compound.get();
        usesCompound = true;
    }
    uint32_t layers = 0;
    for (auto* m : b.members) layers |= static_cast<uint32_t>(LayerMask::Bit(m->layer));
    if (!layers) layers = static_cast<uint32_t>(LayerMask::Bit(rb->gameObject()->layer));
    UpdateOwnerFilter(b.ownerInfo, layers);

    b.body->setCollisionShape(newShape);
    b.usesCompound = usesCompound;
    b.colliders = std::move(cols);
    // The old shapes may only go once Bullet no longer refers to them.
    if (b.inWorld) dynamics_->refreshBroadphaseProxy(b.body.get());
    b.compound = std::move(compound);
    b.children = std::move(children);
    b.wheelsDirty = true;

    UpdateMass(b);

    // Keep the frame where the Transform is; the centre of mass moved under it.
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    btTransform w = ToBt(pos + rot * com, rot);
    if (created || !b.placed) {
        b.body->setCenterOfMassTransform(w);
        b.body->setLinearVelocity(ToBt(rb->pendingVelocity_));
        b.body->setAngularVelocity(ToBt(rb->pendingAngularVelocity_));
        rb->pendingVelocity_ = Vector3();
        rb->pendingAngularVelocity_ = Vector3();
        b.lastPos = pos;
        b.lastRot = rot;
        b.placed = true;
    } else {
        Vector3 v = FromBt(b.body->getLinearVelocity());
        Vector3 wv = FromBt(b.body->getAngularVelocity());
        b.body->setCenterOfMassTransform(w);
        b.body->setLinearVelocity(ToBt(v + Vector3::Cross(wv, rot * (com - oldCom))));
    }
    if (!b.inWorld) AddBodyToWorld(b);
    dynamics_->updateSingleAabb(b.body.get());
    // Joints hold frames relative to the centre of mass: rebuild them.
    for (auto& j : joints_)
        if (j->a == &b || j->b == &b) j->signature = 0;
}

void World::UpdateMass(BodyState& b) {
    Rigidbody* rb = b.rb;
    bool kinematicChanged = b.kinematic != rb->isKinematic;
    b.mass = rb->mass;
    b.kinematic = rb->isKinematic;
    btRigidBody* body = b.body.get();
    int flags = body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT);
    if (b.kinematic) {
        body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        body->setMassProps(0, btVector3(0, 0, 0));
        body->setLinearVelocity(btVector3(0, 0, 0));
        body->setAngularVelocity(btVector3(0, 0, 0));
        body->forceActivationState(DISABLE_DEACTIVATION);
    } else {
        body->setCollisionFlags(flags);
        float m = std::max(rb->mass, 1e-5f);
        btVector3 inertia(m, m, m);
        if (!b.members.empty()) {
            float totalVolume = 0;
            for (auto* mem : b.members) totalVolume += mem->volume;
            btMatrix3x3 sum;
            sum.setValue(0, 0, 0, 0, 0, 0, 0, 0, 0);
            for (auto* mem : b.members) {
                float mi = m * mem->volume / totalVolume;
                btVector3 local(0, 0, 0);
                if (mem->shape->shape->isConvex()) mem->shape->shape->calculateLocalInertia(mi, local);
                btMatrix3x3 r(ToBt(mem->relRot));
                btMatrix3x3 diag;
                diag.setValue(local.x(), 0, 0, 0, local.y(), 0, 0, 0, local.z());
                btMatrix3x3 rotated = r * diag * r.transpose();
                btVector3 d = ToBt(mem->relPos - b.com);
                float dd = d.dot(d);
                btMatrix3x3 shift;
                shift.setValue(dd - d.x() * d.x(), -d.x() * d.y(), -d.x() * d.z(), -d.y() * d.x(),
                               dd - d.y() * d.y(), -d.y() * d.z(), -d.z() * d.x(), -d.z() * d.y(),
                               dd - d.z() * d.z());
                for (int row = 0; row < 3; ++row)
                    for (int col = 0; col < 3; ++col)
                        sum[row][col] += rotated[row][col] + mi * shift[row][col];
            }
            inertia =
                btVector3(std::max(sum[0][0], 1e-6f), std::max(sum[1][1], 1e-6f), std::max(sum[2][2], 1e-6f));
        }
        body->setMassProps(m, inertia);
        if (body->getActivationState() == DISABLE_DEACTIVATION) body->forceActivationState(ACTIVE_TAG);
        body->activate(true);
    }
    body->updateInertiaTensor();
    b.constraints = -1;  // factors and gravity again
    if (b.inWorld && kinematicChanged) {
        // Kinematic or not changes which pairs exist.
        dynamics_->removeRigidBody(body);
        b.inWorld = false;
        AddBodyToWorld(b);
    }
}

void World::AddBodyToWorld(BodyState& b) {
    if (b.inWorld) return;
    dynamics_->addRigidBody(b.body.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    b.inWorld = true;
    b.constraints = -1;
}

void World::RemoveBodyFromWorld(BodyState& b) {
    if (b.body && b.inWorld && dynamics_) dynamics_->removeRigidBody(b.body.get());
    b.inWorld = false;
}

void World::ApplyBodyConfig(BodyState& b) {
    Rigidbody* rb = b.rb;
    btRigidBody* body = b.body.get();
    if (!body) return;
    if (rb->constraints != b.constraints || rb->useGravity != b.useGravity || gravity_ != b.gravity) {
        b.constraints = rb->constraints;
        b.useGravity = rb->useGravity;
        b.gravity = gravity_;
        int k = rb->constraints;
        btVector3 lin((k & RigidbodyConstraints::FreezePositionX) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezePositionY) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezePositionZ) ? 0 : 1);
        btVector3 ang((k & RigidbodyConstraints::FreezeRotationX) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezeRotationY) ? 0 : 1,
                      (k & RigidbodyConstraints::FreezeRotationZ) ? 0 : 1);
        body->setLinearFactor(lin);
        body->setAngularFactor(ang);
        body->setLinearVelocity(body->getLinearVelocity() * lin);
        body->setAngularVelocity(body->getAngularVelocity() * ang);
        if (rb->useGravity) {
            body->setFlags(body->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(ToBt(gravity_));
        } else {
            body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
            body->setGravity(btVector3(0, 0, 0));
        }
    }
    int ccd = static_cast<int>(rb->collisionDetectionMode);
    if (ccd != b.ccdMode) {
        b.ccdMode = ccd;
        if (rb->collisionDetectionMode == CollisionDetectionMode::Discrete) {
            body->setCcdMotionThreshold(0);
            body->setCcdSweptSphereRadius(0);
        } else {
            btVector3 mn, mx;
            body->getCollisionShape()->getAabb(btTransform::getIdentity(), mn, mx);
            btVector3 e = (mx - mn) * 0.5f;
            float r = std::max(0.01f, std::min(e.x(), std::min(e.y(), e.z())));
            body->setCcdMotionThreshold(r * 0.5f);
            body->setCcdSweptSphereRadius(r * 0.5f);
        }
    }
}

void World::PlaceBody(BodyState& b) {
    if (!b.body) return;
    Transform* t = b.rb->transform();
    Vector3 pos = t->position();
    Quaternion rot = t->rotation();
    btRigidBody* body = b.body.get();
    if (b.hasMovePos || b.hasMoveRot) {
        Vector3 fp;
        Quaternion fr;
        BodyFrame(b, fp, fr);
        if (b.hasMovePos) fp = b.movePos;
        if (b.hasMoveRot) fr = b.moveRot.normalized();
        b.hasMovePos = b.hasMoveRot = false;
        body->setWorldTransform(ToBt(fp + fr * b.com, fr));
        if (!b.kinematic) body->setInterpolationWorldTransform(body->getWorldTransform());
        b.movedByPhysics = true;
        body->activate(true);
        dynamics_->updateSingleAabb(body);
        return;
    }
    if (pos == b.lastPos && rot == b.lastRot) return;
    // Moved by its Transform: the body goes there (a kinematic one sweeps).
    btTransform w = ToBt(pos + rot * b.com, rot);
    if (b.kinematic) {
        body->setWorldTransform(w);
    } else {
        btVector3 v = body->getLinearVelocity(), av = body->getAngularVelocity();
        body->setCenterOfMassTransform(w);
        body->setLinearVelocity(v);
        body->setAngularVelocity(av);
        body->activate(true);
    }
    b.lastPos = pos;
    b.lastRot = rot;
    dynamics_->updateSingleAabb(body);
}

void World::WriteBack(BodyState& b) {
    if (!b.body) return;
    Transform* t = b.rb->transform();
    Vector3 pos;
    Quaternion rot;
    BodyFrame(b, pos, rot);
    t->SetPositionAndRotation(pos, rot);
    b.lastPos = t->position();
    b.lastRot = t->rotation();
}

btRigidBody* World::Refresh(BodyState& b) {
    if (!b.body) {
        Sync();
        return b.body.get();
    }
    if (b.rb->mass != b.mass || b.rb->isKinematic != b.kinematic) UpdateMass(b);
    ApplyBodyConfig(b);
    return b.body.get();
}

void World::WakeBody(BodyState& b) {
    if (b.body && !b.kinematic) b.body->activate(true);
}

// ---------------------------------------------------------------- step

void World::PrepareQuery() {
    Sync();
    if (aabbsStale_ && dynamics_) {
        dynamics_->updateAabbs();
        aabbsStale_ = false;
    }
}

void World::Step(float dt) {
    if (!dynamics_ || dt <= 0) return;
    Sync();
    anyWheels_ = false;
    for (auto& b : bodies_) anyWheels_ = anyWheels_ || !b->wheels.empty();
    // Wheel rays look at where things are now; Bullet only refreshes boxes inside its step.
    if (anyWheels_ && aabbsStale_) {
        dynamics_->updateAabbs();
        aabbsStale_ = false;
    }

    for (auto& b : bodies_) {
        btRigidBody* body = b->body.get();
        if (!body || b->kinematic || !body->isActive()) continue;
        // Drag as the game's numbers expect: a linear fall-off per step.
        float lin = std::max(0.0f, 1.0f - b->rb->drag * dt);
        float ang = std::max(0.0f, 1.0f - b->rb->angularDrag * dt);
        if (lin != 1.0f) body->setLinearVelocity(body->getLinearVelocity() * lin);
        if (ang != 1.0f) body->setAngularVelocity(body->getAngularVelocity() * ang);
    }
    StepWheels(dt);
    for (auto& b : bodies_) {
        if (!b->body) continue;
        b->preVel = FromBt(b->body->getLinearVelocity());
        b->preAngVel = FromBt(b->body->getAngularVelocity());
        b->preCom = FromBt(b->body->getCenterOfMassPosition());
    }

    dynamics_->stepSimulation(dt, 0, dt);
    aabbsStale_ = true;
    AfterStep();

    std::vector<Ref<Joint>> broken;
    std::vector<float> breakForces;
    for (auto& j : joints_) {
        if (!j->constraint || j->broken || !j->feedback) continue;
        Joint* joint = j->joint;
        float f = FromBt(j->feedback->m_appliedForceBodyA).magnitude();
        float tq = FromBt(j->feedback->m_appliedTorqueBodyA).magnitude();
        if (f > joint->breakForce || tq > joint->breakTorque) {
            DestroyConstraint(*j);
            j->broken = true;
            broken.push_back(joint);
            breakForces.push_back(f);
        }
    }

    GatherContacts();
    std::vector<Touch> previous = std::move(touching_);
    touching_.clear();
    touching_.reserve(nowCount_);
    for (size_t i = 0; i < nowCount_; ++i) {
        const PairContact& pc = now_[i];
        touching_.push_back(Touch{pc.key, pc.a, pc.b, pc.trigger});
    }

    // Callbacks last: they may create, move and destroy anything.
    for (size_t i = 0; i < broken.size(); ++i) {
        Joint* joint = broken[i].get();
        if (!joint) continue;
        Joint::lastBreakForce = breakForces[i];
        if (GameObject* go = joint->gameObject()) go->SendMessage("OnJointBreak");
        if ((joint = broken[i].get())) Object::Destroy(joint);
    }
    size_t pi = 0, ni = 0;
    while (pi < previous.size() || ni < nowCount_) {
        if (ni == nowCount_ || (pi < previous.size() && previous[pi].key < now_[ni].key)) {
            const Touch& t = previous[pi++];
            Collider* a = t.a.get();
            Collider* b = t.b.get();
            // A collider that left the world takes its pairs with it, without an exit.
            if (!a || !b || !a->state_.p || !b->state_.p) continue;
            PairContact pc;
            pc.key = t.key;
            pc.a = t.a;
            pc.b = t.b;
            pc.trigger = t.trigger;
            Deliver(pc, Phase::Exit);
        } else if (pi == previous.size() || now_[ni].key < previous[pi].key) {
            Deliver(now_[ni++], Phase::Enter);
        } else {
            Deliver(now_[ni++], Phase::Stay);
            ++pi;
        }
    }
}

void World::AfterStep() {
    writeOrder_.clear();
    bool nested = false;
    for (auto& up : bodies_) {
        BodyState& b = *up;
        btRigidBody* body = b.body.get();
        if (!body || !b.inWorld) continue;
        if (b.kinematic) {
            // Follows its Transform; only MovePosition/MoveRotation moved it past that.
            if (!b.movedByPhysics) continue;
            b.movedByPhysics = false;
        } else {
            if (!body->isActive()) continue;
            float maxW = b.rb->maxAngularVelocity;
            btVector3 w = body->getAngularVelocity();
            if (maxW >= 0 && w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
        }
        int depth = 0;
        for (const Transform* p = b.rb->transform()->parent(); p; p = p->parent()) ++depth;
        nested = nested || depth > 0;
        writeOrder_.emplace_back(depth, &b);
    }
    // Parents first, so a body inside another's hierarchy lands where it was simulated.
    if (nested)
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder_) WriteBack(*b);
}

void World::GatherContacts() {
    for (size_t i = 0; i < nowCount_; ++i) {
        now_[i].contacts.clear();
        now_[i].impulse = Vector3();
        now_[i].a.reset();
        now_[i].b.reset();
    }
    nowCount_ = 0;
    pairIndex_.clear();
    int n = dispatcher_->getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher_->getManifoldByIndexInternal(i);
        int points = m->getNumContacts();
        if (points == 0) continue;
        const Owner* o0 = OwnerOf(m->getBody0());
        const Owner* o1 = OwnerOf(m->getBody1());
        if (!o0 || !o1) continue;
        bool trigger = o0->trigger || o1->trigger;
        for (int p = 0; p < points; ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            float dist = pt.getDistance();
            if (trigger ? dist > 0 : (dist > kTouchDistance && pt.getAppliedImpulse() <= 0)) continue;
            Collider* c0 = o0->ColliderAt(pt.m_index0);
            Collider* c1 = o1->ColliderAt(pt.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            Vector3 normal = FromBt(pt.m_normalWorldOnB);  // from 1 towards 0
            Vector3 point = (FromBt(pt.getPositionWorldOnA()) + FromBt(pt.getPositionWorldOnB())) * 0.5f;
            const BodyState* b0 = o0->isBody ? o0->body : nullptr;
            const BodyState* b1 = o1->isBody ? o1->body : nullptr;
            if (c0->GetInstanceID() > c1->GetInstanceID()) {
                std::swap(c0, c1);
                std::swap(b0, b1);
                normal = -normal;
            }
            uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(c0->GetInstanceID())) << 32) |
                           static_cast<uint32_t>(c1->GetInstanceID());
            auto [it, inserted] = pairIndex_.try_emplace(key, static_cast<uint32_t>(nowCount_));
            if (inserted) {
                if (now_.size() <= nowCount_) now_.emplace_back();
                PairContact& pc = now_[nowCount_++];
                pc.key = key;
                pc.a = c0;
                pc.b = c1;
                pc.trigger = trigger;
                auto velocityAt = [&](const BodyState* b) {
                    if (!b) return Vector3();
                    return b->preVel + Vector3::Cross(b->preAngVel, point - b->preCom);
                };
                pc.relativeVelocity = velocityAt(b1) - velocityAt(b0);
            }
            if (trigger) continue;
            PairContact& pc = now_[it->second];
            pc.contacts.push_back(ContactPoint{point, normal, c0, c1, dist});
            pc.impulse += normal * pt.getAppliedImpulse();
        }
    }
    std::sort(now_.begin(), now_.begin() + static_cast<long>(nowCount_),
              [](const PairContact& x, const PairContact& y) { return x.key < y.key; });
}

// ---------------------------------------------------------------- events

namespace {
bool IsPhysicsComponent(const Component* c) {
    return dynamic_cast<const Collider*>(c) || dynamic_cast<const Rigidbody*>(c) ||
           dynamic_cast<const Joint*>(c);
}

// Disabled behaviours hear about contacts too, so they can switch themselves on.
const std::vector<Ref<Behaviour>>& ReceiversOn(ReceiverCache& cache, const GameObject* go) {
    const auto& comps = go->components();
    const Component* last = comps.empty() ? nullptr : comps.back().get();
    if (cache.go != go || cache.count != comps.size() || cache.last != last) {
        cache.go = go;
        cache.count = comps.size();
        cache.last = last;
        cache.list.clear();
        for (auto& comp : comps)
            if (auto* b = dynamic_cast<Behaviour*>(comp.get()); b && !IsPhysicsComponent(b))
                cache.list.emplace_back(b);
    }
    return cache.list;
}

// Everything that hears this collider's contacts: its object, and the object
// of the body it belongs to.
std::vector<Ref<Behaviour>> ReceiversOf(Collider& c, ColliderState* s) {
    std::vector<Ref<Behaviour>> out;
    GameObject* own = c.gameObject();
    if (!own) return out;
    GameObject* bodyObject = nullptr;
    if (s) {
        if (s->owner) bodyObject = s->owner->rb->gameObject();
    } else if (Rigidbody* rb = c.attachedRigidbody()) {
        bodyObject = rb->gameObject();
    }
    ReceiverCache scratchOwn, scratchBody;
    const auto& a = ReceiversOn(s ? s->ownReceivers : scratchOwn, own);
    out.insert(out.end(), a.begin(), a.end());
    if (bodyObject && bodyObject != own) {
        const auto& b = ReceiversOn(s ? s->bodyReceivers : scratchBody, bodyObject);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

Rigidbody* BodyOf(Collider& c, ColliderState* s) {
    if (s) return s->owner ? s->owner->rb : nullptr;
    return c.attachedRigidbody();
}

Collision MakeCollision(Collider& other, ColliderState* otherState, const PairContact& pc, bool flip) {
    Collision col;
    col.collider = &other;
    col.rigidbody = BodyOf(other, otherState);
    col.gameObject = col.rigidbody ? col.rigidbody->gameObject() : other.gameObject();
    col.transform = col.gameObject ? col.gameObject->transform() : nullptr;
    col.contacts.reserve(pc.contacts.size());
    for (auto cp : pc.contacts) {
        if (flip) {
            std::swap(cp.thisCollider, cp.otherCollider);
            cp.normal = -cp.normal;
        }
        col.contacts.push_back(cp);
    }
    col.impulse = flip ? -pc.impulse : pc.impulse;
    col.relativeVelocity = flip ? -pc.relativeVelocity : pc.relativeVelocity;
    return col;
}
}  // namespace

void World::DeliverSide(const Ref<Collider>& selfRef, const Ref<Collider>& otherRef, const PairContact& pc,
                        bool flip, Phase phase) {
    Collider* self = selfRef.get();
    if (!self || !otherRef.get()) return;
    // A copy: the callbacks may change the components being walked.
    std::vector<Ref<Behaviour>> receivers = ReceiversOf(*self, self->state_.p);
    for (auto& r : receivers) {
        Behaviour* b = r.get();
        Collider* other = otherRef.get();
        // Anything may be gone after the previous callback.
        if (!b || b->destroyPending() || !selfRef.get() || !other) continue;
        if (!b->gameObject() || !b->gameObject()->activeInHierarchy()) continue;
        if (pc.trigger) {
            if (phase == Phase::Enter)
                b->OnTriggerEnter(*other);
            else if (phase == Phase::Stay)
                b->OnTriggerStay(*other);
            else
                b->OnTriggerExit(*other);
        } else {
            Collision col = MakeCollision(*other, other->state_.p, pc, flip);
            if (phase == Phase::Enter)
                b->OnCollisionEnter(col);
            else if (phase == Phase::Stay)
                b->OnCollisionStay(col);
            else
                b->OnCollisionExit(col);
        }
    }
}

void World::Deliver(const PairContact& pc, Phase phase) {
    DeliverSide(pc.a, pc.b, pc, false, phase);
    DeliverSide(pc.b, pc.a, pc, true, phase);
}

}  // namespace dw::physics

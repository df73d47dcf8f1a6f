/*
 * Keeps one Bullet dynamics world matched to the game's colliders, rigidbodies and joints, and
 * advances it. Add and Remove create and free a state record per component, reached through the
 * component's state_.p, and leave most of the building to the next sync. SyncChanges then resolves
 * collider owners, rebuilds bodies, syncs joints and places triggers, in that order, since each
 * stage uses the results of the one before. Step runs a full sync, applies drag and wheels,
 * simulates, writes poses back to the Transforms, gathers contacts and runs game callbacks last.
 * Queries go through PrepareQuery, which takes in queued changes but does not compare plain
 * fields.
 */
#include "platform/physics/World.h"

#include <btBulletDynamicsCommon.h>

#include <BulletCollision/CollisionDispatch/btCompoundCollisionAlgorithm.h>
#include <BulletCollision/CollisionDispatch/btCompoundCompoundCollisionAlgorithm.h>
#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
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

// The user pointer is cast without a check, so an object in this world must carry an Owner or null
// there; any other pointer would be misread.
const Owner* OwnerOf(const btCollisionObject* o) {
    return o ? static_cast<const Owner*>(o->getUserPointer()) : nullptr;
}

// The body that moves for this one: a welded body's host.
const BodyState* Moving(const BodyState* b) { return b && b->host ? b->host : b; }

// Two objects moved by the same body, such as a host and its welded guest, are refused first, so a
// weld's parts don't push each other apart. Layers must then agree both ways: a accepting b's
// layers is not enough if b doesn't accept a's.
bool Allowed(const Owner& a, const Owner& b) {
    if (a.body && Moving(a.body) == Moving(b.body)) return false;
    if ((a.collidesWith & b.layerBits) == 0 || (b.collidesWith & a.layerBits) == 0) return false;
    // A trigger needs a body on one side; solid pairs need a dynamic body on one side.
    if (a.trigger || b.trigger) return a.body != nullptr || b.body != nullptr;
    return a.Dynamic() || b.Dynamic();
}

// Per-child layer filtering inside compound bodies.
bool ChildPairAllowed(const btCollisionShape* s0, const btCollisionShape* s1) {
    auto* c0 = s0 ? static_cast<const ColliderState*>(s0->getUserPointer()) : nullptr;
    auto* c1 = s1 ? static_cast<const ColliderState*>(s1->getUserPointer()) : nullptr;
    // A shape without a ColliderState behind it, as after Remove(Collider*) clears the pointer, is
    // let through here.
    if (!c0 || !c1) return true;
    // Bit n of a layer's mask stands for layer n: with c1 on layer 3 the mask is shifted right by
    // 3 and its lowest bit is the answer.
    return (LayerCollisionMask(c0->layer) >> c1->layer) & 1u;
}
}  // namespace

// The material of each collider, averaged (Contacts.cpp).
bool ContactAdded(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                  const btCollisionObjectWrapper* w1, int, int index1);

// Without a compound the child index is ignored, as the body has one shape at most. With one, an
// index out of range gives null, and so does the slot of a collider that has gone, so callers must
// expect null.
Collider* Owner::ColliderAt(int childIndex) const {
    if (isBody) {
        if (!body) return nullptr;
        if (!body->usesCompound) return body->colliders.empty() ? nullptr : body->colliders[0];
        if (childIndex < 0 || childIndex >= static_cast<int>(body->colliders.size())) return nullptr;
        return body->colliders[static_cast<size_t>(childIndex)];
    }
    return collider ? collider->collider : nullptr;
}

// A trigger riding on a body has body set but isBody false, so it doesn't count as dynamic even
// when that body is.
bool Owner::Dynamic() const { return isBody && body && !body->kinematic; }

struct World::Filter : btOverlapFilterCallback {
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
        const Owner* a = OwnerOf(static_cast<btCollisionObject*>(p0->m_clientObject));
        const Owner* b = OwnerOf(static_cast<btCollisionObject*>(p1->m_clientObject));
        // An object with no Owner forms no pairs at all.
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
    // Checked on each call, because Clear tears the Bullet side down but keeps the World object;
    // the next Get builds it again.
    g_world->EnsureWorld();
    return *g_world;
}

// Also null after Clear, when the World object remains but holds no Bullet world.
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
    // The dynamics world keeps raw pointers to the four parts made above, so they are built first
    // and must outlive it.
    dynamics_ = std::make_unique<btDiscreteDynamicsWorld>(dispatcher_.get(), broadphase_.get(), solver_.get(),
                                                          config_.get());
    filter_ = std::make_unique<Filter>();
    dynamics_->getPairCache()->setOverlapFilterCallback(filter_.get());
    // Static objects are asleep and keep their boxes until they are moved.
    dynamics_->setForceUpdateAllAabbs(false);
    gravity_ = Physics::gravity;
    dynamics_->setGravity(ToBt(gravity_));
    // These three hooks are globals of Bullet, not settings of this world: they would apply to any
    // other Bullet world in the process too.
    gContactAddedCallback = &ContactAdded;
    gCompoundChildShapePairCallback = &ChildPairAllowed;
    gCompoundCompoundChildShapePairCallback = &ChildPairAllowed;
    aabbsStale_ = false;
    Engine::Get().SetPhysics(this);
}

// Undoes EnsureWorld and the registrations. Constraints go before the bodies they refer to, and
// objects leave the world before it is freed. Clearing each component's state_.p makes a later
// Remove return at once and lets a later Add register it afresh.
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
    // The transforms may live on, so each must let go of its watch before the watch is freed.
    for (auto& w : watches_)
        if (w->transform) w->transform->SetWatch(nullptr);
    watches_.clear();
    // This queue is shared and holds raw pointers to the watches just freed.
    Transform::MovedWatches().clear();
    pending_.clear();
    bodyTriggers_.clear();
    now_.clear();
    prev_.clear();
    raw_.clear();
    points_.clear();
    // The world goes first, then the parts it points to, in the reverse of the order EnsureWorld
    // made them.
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
    // No body or collider is left to refilter after DestroyWorld.
    filterDirty_ = false;
}

// ---------------------------------------------------------------- watches

Watch* World::WatchOf(Transform* t) {
    if (!t) return nullptr;
    // Colliders and a body on the same transform share one watch.
    if (auto* w = static_cast<Watch*>(t->watch())) return w;
    auto w = std::make_unique<Watch>();
    w->index = watches_.size();
    t->SetWatch(w.get());
    watches_.push_back(std::move(w));
    return watches_.back().get();
}

void World::Unwatch(Watch* w) {
    // The watch is freed only when its last user is gone, so callers take themselves off it before
    // calling this.
    if (!w || w->body || !w->colliders.empty()) return;
    if (w->queued) std::erase(Transform::MovedWatches(), static_cast<TransformWatch*>(w));
    if (w->transform) w->transform->SetWatch(nullptr);
    size_t i = w->index;
    // Removal swaps with the last entry instead of shifting the rest. With 5 watches and i = 1,
    // the watch at 4 moves to slot 1 and its index becomes 1; without that update its own removal
    // would later drop the wrong one.
    if (i + 1 != watches_.size()) {
        std::swap(watches_[i], watches_.back());
        watches_[i]->index = i;
    }
    watches_.pop_back();
}

// ---------------------------------------------------------------- registration

namespace {
void MarkPending(std::vector<ColliderState*>& pending, ColliderState& c) {
    // The flag keeps a collider in the list once at most, however many changes it collects before
    // the sync.
    if (c.pending) return;
    c.pending = true;
    pending.push_back(&c);
}
}  // namespace

// Registers the collider and queues it; owner and shape are settled at the next sync. Adding it
// twice does nothing. The record sits behind a unique_ptr, so raw pointers to it stay valid when
// colliders_ grows.
void World::Add(Collider* c) {
    if (c->state_.p) return;
    auto s = std::make_unique<ColliderState>();
    s->collider = c;
    s->wheel = dynamic_cast<WheelCollider*>(c);
    s->ownerInfo.collider = s.get();
    s->watch = WatchOf(c->transform());
    if (s->watch) s->watch->colliders.push_back(s.get());
    c->state_.p = s.get();
    MarkPending(pending_, *s);
    colliders_.push_back(std::move(s));
}

void World::Remove(Collider* c) {
    ColliderState* s = c->state_.p;
    if (!s) return;
    c->state_.p = nullptr;
    // Otherwise isGrounded would go on reporting the last step's contact for a wheel no longer
    // simulated.
    if (s->wheel) s->wheel->grounded_ = false;
    // The body's children can share this shape and keep it alive until the rebuild.
    // ChildPairAllowed reads its user pointer, which would dangle once the state is freed.
    if (s->shape && s->shape->shape) s->shape->shape->setUserPointer(nullptr);
    if (BodyState* b = s->owner) {
        std::erase(b->members, s);
        std::erase(b->wheels, s->wheel);
        b->wheelsDirty = true;
        ForgetCollider(*b, c);
        // The body's shape still contains this collider until the next sync rebuilds it.
        b->shapeDirty = true;
    }
    RemoveStaticObject(*s);
    // From here on, each list holding a raw pointer to the state is purged before the state itself
    // is freed below.
    if (s->pending) std::erase(pending_, s);
    std::erase(bodyTriggers_, s);
    if (Watch* w = s->watch) {
        std::erase(w->colliders, s);
        Unwatch(w);
    }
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
    s->watch = WatchOf(rb->transform());
    if (s->watch) s->watch->body = s.get();
    rb->state_.p = s.get();
    bodies_.push_back(std::move(s));
    // A new body may take over colliders already registered, so the next sync resolves all of them
    // again.
    ++topology_;
}

void World::Remove(Rigidbody* rb) {
    BodyState* b = rb->state_.p;
    if (!b) return;
    rb->state_.p = nullptr;
    b->leaving = true;
    // A welded body's own btRigidBody only mirrors its host, so it is brought up to date before
    // its velocities are saved below.
    if (b->host) Follow(*b);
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
        // The body state is about to be freed, so no collider may keep pointing at it.
        c->owner = nullptr;
        c->resolvedAt = 0;
    }
    RemoveBodyFromWorld(*b);
    if (Watch* w = b->watch) {
        w->body = nullptr;
        Unwatch(w);
    }
    for (auto it = bodies_.begin(); it != bodies_.end(); ++it)
        if (it->get() == b) {
            bodies_.erase(it);
            break;
        }
    ++topology_;
}

// Only records the joint. Its constraint or weld is made by SyncJoint in a sync that compares
// fields, so a query alone doesn't build it.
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

void World::TakeMoved() {
    auto& moved = Transform::MovedWatches();
    for (TransformWatch* tw : moved) {
        auto* w = static_cast<Watch*>(tw);
        w->queued = false;
        Transform* t = w->transform;
        // The watch may have lost its transform while it was queued.
        if (!t) continue;
        t->position();  // read, so what moves above it later is noticed again
        if (w->body) w->body->moved = true;
        for (ColliderState* c : w->colliders) MarkPending(pending_, *c);
    }
    moved.clear();
}

// Decides whether a query needs a sync. Changed plain fields, such as a mass or a collider's size,
// are not noticed here and wait for the next step.
bool World::AnythingQueued() const {
    if (!Transform::MovedWatches().empty() || !pending_.empty() || bodiesMoved_) return true;
    if (topology_ != syncedTopology_ || filterDirty_ || Physics::gravity != gravity_) return true;
    // A body still without its btRigidBody was added since the last sync.
    for (auto& b : bodies_)
        if (b->shapeDirty || !b->body) return true;
    return false;
}

void World::Sync() { SyncChanges(true); }

// Brings Bullet up to date. With fields false it skips the comparison of plain fields, the body
// configuration and the joints, which keeps queries cheap.
void World::SyncChanges(bool fields) {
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

    TakeMoved();
    if (topology_ != syncedTopology_) {
        // A body came or went: every collider may belong to another one now.
        syncedTopology_ = topology_;
        // MarkPending skips those TakeMoved has just queued.
        for (auto& c : colliders_) MarkPending(pending_, *c);
    }
    if (fields) {
        for (auto& c : colliders_)
            if (!c->pending && !(FieldsOf(*c) == c->fields)) MarkPending(pending_, *c);
        for (auto& b : bodies_) {
            Rigidbody* rb = b->rb;
            if (rb->automaticCenterOfMass && b->placed && rb->centerOfMass != b->comApplied)
                rb->automaticCenterOfMass = false;  // the game set it
            if (rb->automaticCenterOfMass != b->autoComApplied ||
                (!rb->automaticCenterOfMass && rb->centerOfMass != b->comApplied))
                b->shapeDirty = true;
        }
    }

    // Resolving may mark bodies for rebuilding, never another collider.
    for (ColliderState* c : pending_) {
        // pending_ must not grow during this loop: a push_back could invalidate the iterators it
        // runs on.
        c->pending = false;
        ResolveOwner(*c);
    }
    pending_.clear();

    for (auto& b : bodies_) {
        // A changed mass or kinematic flag alone needs just UpdateMass, unless other bodies are
        // welded on: the centre of mass then belongs to the whole group, so the host is rebuilt.
        if (b->shapeDirty)
            RebuildBody(*b);
        else if (fields && (b->rb->mass != b->mass || b->rb->isKinematic != b->kinematic))
            b->guests.empty() ? UpdateMass(*b) : RebuildBody(*b);
        if (fields) ApplyBodyConfig(*b);
        // Moves asked of the body itself wait for the step they are for.
        if (b->moved || (fields && (b->hasMovePos || b->hasMoveRot))) {
            b->moved = false;
            PlaceBody(*b);
        }
    }
    if (fields)
        for (auto& j : joints_) SyncJoint(*j);
    // Welds made or undone change their hosts' shapes and centres of mass (and
    // a rebuilt guest its host's): rebuilt, with the joints on them, before
    // anything steps or asks.
    for (int pass = 0; pass < 3; ++pass) {
        bool rebuilt = false;
        for (auto& b : bodies_)
            if (b->shapeDirty) {
                RebuildBody(*b);
                rebuilt = true;
            }
        // A query stops after one pass, as it syncs no joints. Otherwise joints left unbuilt are
        // tried again, which may weld and dirty bodies once more; three passes bound this, and a
        // body dirtied by the last one waits for the next sync.
        if (!rebuilt || !fields) break;
        for (auto& j : joints_)
            if (!j->built && !j->welded && !j->broken) SyncJoint(*j);
    }
    SyncTriggersOnBodies();
}

void World::PrepareQuery() {
    if (!dynamics_) return;
    if (AnythingQueued()) SyncChanges(false);
    // Step leaves the boxes stale, so the first query after it pays for the refresh and later ones
    // don't until the flag is set again.
    if (aabbsStale_) {
        dynamics_->updateAabbs();
        aabbsStale_ = false;
    }
}

// ---------------------------------------------------------------- step

void World::Step(float dt) {
    // A zero or negative dt does nothing at all: no sync, no callbacks.
    if (!dynamics_ || dt <= 0) return;
    ++steps_;
    lastDt_ = dt;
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
        // Kinematic bodies follow their Transform, welded ones their host, and sleeping ones are
        // left alone.
        if (!body || b->kinematic || b->host || !body->isActive()) continue;
        // Drag as the game's numbers expect: a linear fall-off per step.
        float lin = std::max(0.0f, 1.0f - b->rb->drag * dt);
        // angularDrag 0.5 at dt 0.02 keeps 0.99 of the spin. A value of 60 would give 1 - 1.2 =
        // -0.2, which is clamped to 0, so strong drag stops the body instead of reversing it.
        float ang = std::max(0.0f, 1.0f - b->rb->angularDrag * dt);
        if (lin != 1.0f) body->setLinearVelocity(body->getLinearVelocity() * lin);
        if (ang != 1.0f) body->setAngularVelocity(body->getAngularVelocity() * ang);
    }
    StepWheels(dt);
    for (auto& b : bodies_) {
        if (!b->body || b->host) continue;
        // Recorded after drag but before stepSimulation adds gravity and contact impulses.
        b->preVel = FromBt(b->body->getLinearVelocity());
        b->preAngVel = FromBt(b->body->getAngularVelocity());
        b->preCom = FromBt(b->body->getCenterOfMassPosition());
    }

    // With 0 as the maximum of substeps Bullet takes one step of exactly dt, with no leftover time
    // carried over and no interpolated poses.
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
        // Either limit is enough, and it must be exceeded: with breakForce 100 a force of 100
        // holds and 101 breaks.
        if (f > joint->breakForce || tq > joint->breakTorque) {
            // The constraint goes now, but the Joint component lives until its callback has run.
            // The broken flag stops the retry in SyncChanges from building it again meanwhile.
            DestroyConstraint(*j);
            j->broken = true;
            broken.push_back(joint);
            breakForces.push_back(f);
        }
    }

    GatherContacts();
    // Welds break once the contacts on their bodies are known.
    WeldForces(dt, broken, breakForces);

    // Callbacks last: they may create, move and destroy anything.
    for (size_t i = 0; i < broken.size(); ++i) {
        // The list holds Refs because an earlier callback may have destroyed this joint.
        Joint* joint = broken[i].get();
        if (!joint) continue;
        // A static shared by all joints, so it is set right before each message and is good for
        // that one only.
        Joint::lastBreakForce = breakForces[i];
        if (GameObject* go = joint->gameObject()) go->SendMessage("OnJointBreak");
        // Looked up again, since OnJointBreak may itself have destroyed the joint.
        if ((joint = broken[i].get())) Object::Destroy(joint);
    }
    DeliverStep();
}

// Carries the simulated poses back to the Transforms. It gathers the bodies that moved first and
// writes afterwards, because the order of writing matters when bodies are nested.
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
            // A sleeping body hasn't moved, so its Transform is left untouched.
            if (!body->isActive()) continue;
            // A negative maximum means no limit. Squares are compared, so the root is taken only
            // when scaling: a spin of 10 with a maximum of 7 is multiplied by 0.7, keeping its
            // axis. The length can't be 0 there, as its square exceeds maxW squared.
            float maxW = b.rb->maxAngularVelocity;
            btVector3 w = body->getAngularVelocity();
            if (maxW >= 0 && w.length2() > maxW * maxW) body->setAngularVelocity(w * (maxW / w.length()));
        }
        // Counts the transforms above the body, 0 for a root. If no body has a parent the sort
        // below is skipped.
        int depth = 0;
        for (const Transform* p = b.rb->transform()->parent(); p; p = p->parent()) ++depth;
        nested = nested || depth > 0;
        writeOrder_.emplace_back(depth, &b);
    }
    // Parents first, so a body inside another's hierarchy lands where it was simulated.
    if (nested)
        std::stable_sort(writeOrder_.begin(), writeOrder_.end(),
                         [](const auto& x, const auto& y) { return x.first < y.first; });
    for (auto& [depth, b] : writeOrder_) {
        WriteBack(*b);
        // Triggers on the body remember the version they were placed at, so a new number shows
        // they are out of place.
        ++b->poseVersion;
    }
    // Makes AnythingQueued true, so a query right after the step first moves the triggers that
    // ride on bodies.
    if (!writeOrder_.empty()) bodiesMoved_ = true;
    // Welded bodies are placed before the queue is emptied below, so the watches their moves queue
    // are cleared with the rest.
    FollowAll();
    // What the write-back moved is where the world has it: nothing to sync.
    // Colliders on a body keep their place on it; the body's own watch is
    // read so moves above it are noticed again. No game code ran since the
    // sync that opened the step, so every queued watch is the write-back's.
    auto& moved = Transform::MovedWatches();
    for (TransformWatch* tw : moved) {
        tw->queued = false;
        if (tw->transform) tw->transform->position();
    }
    moved.clear();
}

}  // namespace dw::physics

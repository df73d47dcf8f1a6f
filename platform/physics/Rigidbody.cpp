/*
 * Passes reads and pushes on to the Bullet body that is simulated, which for a welded body is its
 * host's. Velocity setters and forces fetch the body through Live, so changed fields count first;
 * velocity reads use BodyOf, which makes a body that is still waiting. Without a body, velocities
 * and pushes go to the two pending fields and poses go to the Transform. Kinematic bodies ignore
 * velocities, forces and sleep. Pushes and new speeds are followed by activate(true), because
 * Bullet does not wake a sleeping body for them.
 */
#include "platform/physics/Rigidbody.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/World.h"

using dw::physics::FromBt;
using dw::physics::ToBt;
using dw::physics::World;

namespace {
// A body that is in the world but was added since the last step is made now.
btRigidBody* BodyOf(dw::physics::BodyState* s) {
    if (!s) return nullptr;
    if (!s->body) World::Get().Sync();
    return s->body.get();
}
// Fields changed since the last step (constraints, kinematic, mass) count for what follows.
btRigidBody* Live(dw::physics::BodyState* s) { return s ? World::Get().Refresh(*s) : nullptr; }
// Welded to another body, or carrying welded ones: it moves as part of a whole.
bool Welded(const dw::physics::BodyState* s) { return s && (s->host || !s->guests.empty()); }
// The body simulated for this one.
btRigidBody* Moving(dw::physics::BodyState* s) { return s && s->host ? s->host->body.get() : BodyOf(s); }
// World-space arm from the simulated body's centre of mass to this body's own. Bullet's
// getVelocityInLocalPoint and applyImpulse take a point in that form, not as a world position.
btVector3 Offset(const World::PushTarget& t) { return ToBt(t.com) - t.sim->getCenterOfMassPosition(); }
}  // namespace

Rigidbody::~Rigidbody() {
    if (World* w = World::Existing()) w->Remove(this);
}

void Rigidbody::OnEnable() { World::Get().Add(this); }

void Rigidbody::OnDisable() {
    if (World* w = World::Existing()) w->Remove(this);
}

Vector3 Rigidbody::velocity() const {
    // BodyOf runs first, so a waiting body is made before Welded reads host and guests. For a
    // whole turning at 2 rad/s, a part whose centre is 3 m off the axis has 6 m/s on top of the
    // shared linear velocity.
    if (BodyOf(state_.p) && Welded(state_.p)) {
        // Of its own centre of mass.
        auto t = World::Get().TargetOf(*state_.p);
        return FromBt(t.sim->getVelocityInLocalPoint(Offset(t)));
    }
    if (auto* b = BodyOf(state_.p)) return FromBt(b->getLinearVelocity());
    return pendingVelocity_;
}

void Rigidbody::SetVelocity(Vector3 v) {
    if (auto* b = Live(state_.p)) {
        // Dropped, not kept as pending.
        if (state_.p->kinematic) return;
        if (Welded(state_.p)) {
            auto t = World::Get().TargetOf(*state_.p);
            btVector3 rel = Offset(t);
            // What is missing at this body's own centre, spin included. A host is pushed with this
            // part's mass only: 5 m/s more for a part of mass 1 on a simulated mass of 10 adds 0.5
            // m/s to the whole. A body that carries others has its linear velocity shifted by the
            // full change, so its own centre ends up at v on the axes that are not frozen.
            btVector3 change = ToBt(v) - t.sim->getVelocityInLocalPoint(rel);
            if (state_.p->host)
                // A welded part's own momentum, shared with what carries it.
                t.sim->applyImpulse(change * std::max(mass, 1e-5f), rel);
            else
                t.sim->setLinearVelocity((t.sim->getLinearVelocity() + change) * t.sim->getLinearFactor());
            t.sim->activate(true);
            return;
        }
        b->setLinearVelocity(ToBt(v) * b->getLinearFactor());
        b->activate(true);
    } else {
        pendingVelocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    // Spin is the same at every point of a rigid whole, so the host's value needs no offset.
    if (BodyOf(state_.p))
        if (auto* b = Moving(state_.p)) return FromBt(b->getAngularVelocity());
    return pendingAngularVelocity_;
}

void Rigidbody::SetAngularVelocity(Vector3 w) {
    if (auto* b = Live(state_.p)) {
        if (state_.p->kinematic) return;
        if (state_.p->host) {
            // A welded part's own spin, shared with what carries it.
            World::Get().Follow(*state_.p);
            btRigidBody* sim = state_.p->host->body.get();
            // A world-space inertia depends on orientation and b is not the body being simulated,
            // hence the Follow before this. The missing spin becomes a torque impulse through b's
            // own inertia: with 1 here and 4 for the host about that axis, asking for 8 rad/s more
            // gives 2.
            btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
            sim->applyTorqueImpulse(inertia * (ToBt(w) - sim->getAngularVelocity()));
            sim->activate(true);
            return;
        }
        b->setAngularVelocity(ToBt(w) * b->getAngularFactor());
        b->activate(true);
    } else {
        pendingAngularVelocity_ = w;
    }
}

Vector3 Rigidbody::position() const {
    // Tests the body directly instead of through BodyOf, so reading a pose does not call Sync;
    // until the body exists the Transform has the pose. After MovePosition the target is returned
    // at once, before a step has moved the body there.
    if (state_.p && state_.p->body) {
        Vector3 p;
        Quaternion q;
        World::BodyFrame(*state_.p, p, q);
        return state_.p->hasMovePos ? state_.p->movePos : p;
    }
    return transform() ? transform()->position() : Vector3();
}

Quaternion Rigidbody::rotation() const {
    if (state_.p && state_.p->body) {
        Vector3 p;
        Quaternion q;
        World::BodyFrame(*state_.p, p, q);
        return state_.p->hasMoveRot ? state_.p->moveRot : q;
    }
    return transform() ? transform()->rotation() : Quaternion::identity();
}

void Rigidbody::SetPosition(Vector3 p) {
    if (!transform()) return;
    // The Transform goes first: PlaceBody is handed no pose, only the state.
    transform()->SetPosition(p);
    if (state_.p && state_.p->body) World::Get().PlaceBody(*state_.p);
}

void Rigidbody::SetRotation(Quaternion q) {
    if (!transform()) return;
    transform()->SetRotation(q);
    if (state_.p && state_.p->body) World::Get().PlaceBody(*state_.p);
}

void Rigidbody::MovePosition(Vector3 p) {
    if (state_.p && state_.p->body) {
        state_.p->hasMovePos = true;
        state_.p->movePos = p;
    } else if (transform()) {
        transform()->SetPosition(p);
    }
}

void Rigidbody::MoveRotation(Quaternion q) {
    if (state_.p && state_.p->body) {
        state_.p->hasMoveRot = true;
        state_.p->moveRot = q;
    } else if (transform()) {
        transform()->SetRotation(q);
    }
}

Vector3 Rigidbody::worldCenterOfMass() const {
    if (BodyOf(state_.p) && Welded(state_.p)) return World::Get().TargetOf(*state_.p).com;
    if (auto* b = BodyOf(state_.p)) return FromBt(b->getCenterOfMassPosition());
    Transform* t = transform();
    return t ? t->position() + t->rotation() * Vector3::Scale(t->lossyScale(), centerOfMass) : Vector3();
}

void Rigidbody::AddForce(Vector3 force, ForceMode mode) {
    auto* b = Live(state_.p);
    if (b && state_.p->kinematic) return;
    if (!b) {
        // Not in the world yet: the step it joins gets it.
        float m = std::max(mass, 1e-5f);
        float dt = Time::fixedDeltaTime;
        switch (mode) {
            case ForceMode::Force:
                pendingVelocity_ += force * (dt / m);
                break;
            case ForceMode::Acceleration:
                pendingVelocity_ += force * dt;
                break;
            case ForceMode::Impulse:
                pendingVelocity_ += force / m;
                break;
            case ForceMode::VelocityChange:
                pendingVelocity_ += force;
                break;
        }
        return;
    }
    if (Welded(state_.p)) {
        // At its own centre of mass, on what carries it.
        AddForceAtPosition(force, World::Get().TargetOf(*state_.p).com, mode);
        return;
    }
    btVector3 f = ToBt(force);
    // Bullet takes forces and impulses and divides by mass itself, so the two modes that ignore
    // mass are multiplied by it first. An inverse mass of 0 gives m = 0 instead of infinity.
    float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
    switch (mode) {
        case ForceMode::Force:
            b->applyCentralForce(f);
            break;
        case ForceMode::Acceleration:
            b->applyCentralForce(f * m);
            break;
        case ForceMode::Impulse:
            b->applyCentralImpulse(f);
            break;
        case ForceMode::VelocityChange:
            b->applyCentralImpulse(f * m);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddRelativeForce(Vector3 force, ForceMode mode) { AddForce(rotation() * force, mode); }

void Rigidbody::AddTorque(Vector3 torque, ForceMode mode) {
    auto* b = Live(state_.p);
    if (b && state_.p->kinematic) return;
    if (!b) {
        // Without a body yet there is no inertia to speak of: treated as a change of spin.
        if (mode == ForceMode::VelocityChange || mode == ForceMode::Impulse)
            pendingAngularVelocity_ += torque;
        return;
    }
    btVector3 t = ToBt(torque);
    if (state_.p->host) {
        // A welded part turns what carries it; its own inertia sets how much for the last two.
        World& world = World::Get();
        world.Follow(*state_.p);
        if (mode == ForceMode::Acceleration || mode == ForceMode::VelocityChange) {
            // Applies this part's own inertia now and renames the mode, so the switch below does
            // not multiply by the host's inertia as well. NotePush then covers both lasting modes,
            // since Acceleration has become Force.
            t = b->getInvInertiaTensorWorld().inverse() * t;
            mode = mode == ForceMode::Acceleration ? ForceMode::Force : ForceMode::Impulse;
        }
        if (mode == ForceMode::Force) world.NotePush(*state_.p, Vector3(), FromBt(t));
        b = state_.p->host->body.get();
    }
    switch (mode) {
        case ForceMode::Force:
            b->applyTorque(t);
            break;
        case ForceMode::Impulse:
            b->applyTorqueImpulse(t);
            break;
        case ForceMode::Acceleration:
        case ForceMode::VelocityChange: {
            // Inertia does not matter for these: turn the wanted spin change into a torque.
            btMatrix3x3 inertia = b->getInvInertiaTensorWorld().inverse();
            if (mode == ForceMode::Acceleration)
                b->applyTorque(inertia * t);
            else
                b->applyTorqueImpulse(inertia * t);
            break;
        }
    }
    b->activate(true);
}

void Rigidbody::AddRelativeTorque(Vector3 torque, ForceMode mode) { AddTorque(rotation() * torque, mode); }

void Rigidbody::AddForceAtPosition(Vector3 force, Vector3 position, ForceMode mode) {
    auto* b = Live(state_.p);
    if (!b) {
        // The point is lost here: without a body the push changes only the pending linear
        // velocity.
        AddForce(force, mode);
        return;
    }
    if (state_.p->kinematic) return;
    btVector3 f = ToBt(force);
    float m = b->getInvMass() > 0 ? 1.0f / b->getInvMass() : 0.0f;
    // A welded body's own mass for the modes that ask for one.
    if (Welded(state_.p)) m = std::max(mass, 1e-5f);
    if (state_.p->host) {
        // The push lands on what carries it.
        World& world = World::Get();
        auto target = world.TargetOf(*state_.p);
        if (mode == ForceMode::Force || mode == ForceMode::Acceleration) {
            Vector3 pushed = mode == ForceMode::Force ? force : force * m;
            // Torque about this part's own centre, not the host's: 10 along z at a point 2 along x
            // gives (0, -20, 0).
            world.NotePush(*state_.p, pushed, Vector3::Cross(position - target.com, pushed));
        }
        b = target.sim;
        b->activate(true);
    }
    // b may be the host's body by now, so the arm starts at the centre Bullet turns it about. A
    // push through a welded part's own centre can therefore still turn the whole.
    btVector3 rel = ToBt(position) - b->getCenterOfMassPosition();
    switch (mode) {
        case ForceMode::Force:
            b->applyForce(f, rel);
            break;
        case ForceMode::Acceleration:
            b->applyForce(f * m, rel);
            break;
        case ForceMode::Impulse:
            b->applyImpulse(f, rel);
            break;
        case ForceMode::VelocityChange:
            b->applyImpulse(f * m, rel);
            break;
    }
    b->activate(true);
}

void Rigidbody::AddExplosionForce(float explosionForce, Vector3 explosionPosition, float explosionRadius,
                                  float upwardsModifier, ForceMode mode) {
    Vector3 com = worldCenterOfMass();
    // Distance to the nearest surface of this body's own solid colliders.
    float distance = Vector3::Distance(explosionPosition, com);
    bool any = false;
    if (GameObject* go = gameObject()) {
        for (auto* c : go->GetComponentsInChildren<Collider>()) {
            if (c->isTrigger || !c->enabled || c->attachedRigidbody() != this) continue;
            float d = Vector3::Distance(c->ClosestPoint(explosionPosition), explosionPosition);
            // The first collider replaces the distance to the centre of mass, which counts only
            // when there is no collider; otherwise a centre lying outside the shape could win.
            distance = any ? std::min(distance, d) : d;
            any = true;
        }
    }
    if (explosionRadius > 0 && distance > explosionRadius) return;
    // At distance 2 with radius 8 this is 0.75; at the radius itself it is 0.
    float falloff = explosionRadius > 0 ? 1.0f - distance / explosionRadius : 1.0f;
    Vector3 from = explosionPosition - Vector3::up() * upwardsModifier;
    Vector3 dir = (com - from).normalized();
    // The centre of mass sits on the lowered point, so there is no direction to take.
    if (dir == Vector3()) dir = Vector3::up();
    AddForce(dir * (explosionForce * falloff), mode);
}

Vector3 Rigidbody::GetPointVelocity(Vector3 worldPoint) const {
    if (auto* b = BodyOf(state_.p) ? Moving(state_.p) : nullptr)
        return FromBt(b->getVelocityInLocalPoint(ToBt(worldPoint) - b->getCenterOfMassPosition()));
    return pendingVelocity_ + Vector3::Cross(pendingAngularVelocity_, worldPoint - worldCenterOfMass());
}

void Rigidbody::Sleep() {
    auto* b = Live(state_.p);
    if (!b || state_.p->kinematic) return;
    // A welded part puts its whole to sleep. The velocities are cleared as well, or the body would
    // go on with them once woken.
    b = Moving(state_.p);
    b->setLinearVelocity(btVector3(0, 0, 0));
    b->setAngularVelocity(btVector3(0, 0, 0));
    b->setActivationState(ISLAND_SLEEPING);
}

void Rigidbody::WakeUp() {
    if (state_.p) World::Get().WakeBody(*state_.p);
}

bool Rigidbody::IsSleeping() const {
    auto* b = BodyOf(state_.p) ? Moving(state_.p) : nullptr;
    return b && !state_.p->kinematic && b->getActivationState() == ISLAND_SLEEPING;
}

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/World.h"

// Welds. A configurable joint with all six motions locked holds its body
// still on the connected body, and a car carries six of those (its panels):
// solved as constraints they cost more than the rest of the car. So such a
// body, when its joint asks for it (weldWhileLocked), is welded instead: its colliders ride in the connected
// body's shape, its mass and inertia join that body's, and its own body leaves the world. Contacts on its
// colliders still name it, its Rigidbody answers for where it is and how it moves, and pushes on it go to the
// body carrying it. Freeing a motion, another joint on it, a kinematic side, breaking or destroying the
// joint: it is a body of its own again, moving as it was carried.
namespace dw::physics {
namespace {
bool AllLocked(const ConfigurableJoint& j) {
    const ConfigurableJointMotion m[6] = {j.xMotion,        j.yMotion,        j.zMotion,
                                          j.angularXMotion, j.angularYMotion, j.angularZMotion};
    return std::all_of(std::begin(m), std::end(m),
                       [](ConfigurableJointMotion x) { return x == ConfigurableJointMotion::Locked; });
}

bool Under(const Transform* t, const Transform* ancestor) {
    for (const Transform* p = t ? t->parent() : nullptr; p; p = p->parent())
        if (p == ancestor) return true;
    return false;
}

// A welded body's mass, as its Rigidbody says.
float MassOf(const BodyState& g) { return std::max(g.rb->mass, 1e-5f); }

// The inertia tensor of a body in the world, from its own body's diagonal one.
btMatrix3x3 WorldInertia(const btRigidBody& body, Quaternion rot) {
    btVector3 d = body.getLocalInertia();
    btMatrix3x3 r(ToBt(rot));
    btMatrix3x3 diag;
    diag.setValue(d.x(), 0, 0, 0, d.y(), 0, 0, 0, d.z());
    return r * diag * r.transpose();
}
}  // namespace

void World::Follow(BodyState& g) {
    BodyState* h = g.host;
    if (!h || !h->body || !g.body) return;
    Vector3 p;
    Quaternion r;
    BodyFrame(g, p, r);
    btVector3 com = ToBt(p + r * g.com);
    btRigidBody* hb = h->body.get();
    g.body->setCenterOfMassTransform(btTransform(ToBt(r), com));
    g.body->setLinearVelocity(hb->getVelocityInLocalPoint(com - hb->getCenterOfMassPosition()));
    g.body->setAngularVelocity(hb->getAngularVelocity());
}

World::PushTarget World::TargetOf(BodyState& b) {
    PushTarget t;
    if (b.host) {
        t.sim = b.host->body.get();
        t.redirected = true;
        Vector3 p;
        Quaternion r;
        BodyFrame(b, p, r);
        t.com = p + r * b.com;
    } else if (!b.guests.empty()) {
        t.sim = b.body.get();
        t.redirected = true;
        const btTransform& w = t.sim->getWorldTransform();
        t.com = FromBt(w.getOrigin() + w.getBasis() * ToBt(b.ownCom - b.com));
    } else {
        t.sim = b.body.get();
        if (t.sim) t.com = FromBt(t.sim->getCenterOfMassPosition());
    }
    return t;
}

void World::NotePush(BodyState& g, Vector3 force, Vector3 torque) {
    if (!g.host) return;
    if (g.pushStep != steps_ + 1) {
        g.pushStep = steps_ + 1;
        g.weldForce = g.weldTorque = Vector3();
    }
    g.weldForce += force;
    g.weldTorque += torque;
}

bool World::CanWeld(const JointState& j, const BodyState& a, const BodyState& b) const {
    const Joint* joint = j.joint;
    if (joint->kind_ != Joint::Kind::Configurable || joint->enableCollision) return false;
    const auto& cj = *static_cast<const ConfigurableJoint*>(joint);
    if (!cj.weldWhileLocked || !AllLocked(cj)) return false;
    if (&a == &b || !a.body || !b.body || !b.inWorld || b.host) return false;
    if (a.kinematic || b.kinematic || a.rb->isKinematic || b.rb->isKinematic) return false;
    // What a weld cannot carry: wheels, bodies welded on it, frozen axes, a different gravity.
    if (!a.wheels.empty() || !a.guests.empty()) return false;
    if (a.rb->constraints != RigidbodyConstraints::None || a.rb->useGravity != b.rb->useGravity) return false;
    if (Under(b.rb->transform(), a.rb->transform())) return false;
    // Held by this joint alone. Once welded, a joint that comes to the body
    // undoes the weld itself (SyncJoint), so this is only asked before.
    if (j.welded) return true;
    const GameObject* own = a.rb->gameObject();
    for (auto& k : joints_) {
        if (k.get() == &j || k->broken) continue;
        const Joint* other = k->joint;
        if (other->gameObject() == own || k->ownBody.get() == a.rb || other->connectedBody.get() == a.rb)
            return false;
    }
    return true;
}

void World::Weld(JointState& j, BodyState& a, BodyState& b) {
    Joint* joint = j.joint;
    Vector3 hp, gp;
    Quaternion hr, gr;
    BodyFrame(b, hp, hr);
    BodyFrame(a, gp, gr);
    // Where the locked joint holds it: its anchor on the connected anchor, turned as it is now.
    Vector3 anchor = Vector3::Scale(a.rb->transform()->lossyScale(), joint->anchor);
    Vector3 sb = b.rb->transform()->lossyScale();
    if (joint->autoConfigureConnectedAnchor) {
        Vector3 local = Quaternion::Inverse(hr) * (gp + gr * anchor - hp);
        joint->connectedAnchor = {sb.x != 0 ? local.x / sb.x : 0, sb.y != 0 ? local.y / sb.y : 0,
                                  sb.z != 0 ? local.z / sb.z : 0};
    }
    Vector3 target = hp + hr * Vector3::Scale(sb, joint->connectedAnchor);
    Quaternion toHost = Quaternion::Inverse(hr);
    a.weldRot = toHost * gr;
    a.weldPos = toHost * (target - gr * anchor - hp);

    // What it moved with beyond the host's motion where it sits now joins the host's.
    const btRigidBody& hb = *b.body;
    const btVector3 arm = ToBt(target - gr * anchor + gr * a.com) - hb.getCenterOfMassPosition();
    const Vector3 momentum =
        FromBt(a.body->getLinearVelocity() - hb.getVelocityInLocalPoint(arm)) * MassOf(a);
    const btVector3 spin =
        WorldInertia(*a.body, gr) * (a.body->getAngularVelocity() - hb.getAngularVelocity());
    b.joinMomentum += momentum;
    b.joinAngular += Vector3::Cross(FromBt(arm), momentum) + FromBt(spin);

    RemoveBodyFromWorld(a);
    a.host = &b;
    a.weld = &j;
    a.weldImpulse = a.weldAngImpulse = a.weldForce = a.weldTorque = Vector3();
    b.guests.push_back(&a);
    b.shapeDirty = true;
    j.welded = true;
    j.a = &a;
    j.b = &b;
    b.body->activate(true);
    PlaceWelded(a);
}

void World::Unweld(JointState& j) {
    BodyState* g = j.a;
    BodyState* h = g ? g->host : nullptr;
    j.welded = false;
    j.a = j.b = nullptr;
    j.built = false;
    if (!g || !h) return;
    // Its own body takes over moving as it was carried.
    Follow(*g);
    std::erase(h->guests, g);
    // Its colliders leave the host's shape at the host's next rebuild; nothing finds them there meanwhile.
    for (auto& slot : h->colliders)
        if (slot && slot->state_.p && slot->state_.p->owner == g) slot = nullptr;
    if (!h->leaving) h->shapeDirty = true;
    g->host = nullptr;
    g->weld = nullptr;
    if (g->leaving || !g->body || !dynamics_) return;
    AddBodyToWorld(*g);
    g->body->activate(true);
    dynamics_->updateSingleAabb(g->body.get());
    Transform* t = g->rb->transform();
    g->lastPos = t->position();
    g->lastRot = t->rotation();
    ++g->poseVersion;
    bodiesMoved_ = true;
}

void World::UnweldBody(BodyState& b) {
    if (b.host && b.weld) Unweld(*b.weld);
}

void World::PlaceWelded(BodyState& g) {
    g.hasMovePos = g.hasMoveRot = false;
    Vector3 p;
    Quaternion r;
    BodyFrame(g, p, r);
    Transform* t = g.rb->transform();
    if (Vector3::Distance(t->position(), p) > 1e-4f || Quaternion::Angle(t->rotation(), r) > 0.05f)
        t->SetPositionAndRotation(p, r);
    g.lastPos = t->position();
    g.lastRot = t->rotation();
    ++g.poseVersion;
    bodiesMoved_ = true;
}

void World::FollowAll() {
    for (auto& up : bodies_) {
        BodyState& g = *up;
        if (!g.host) continue;
        ++g.poseVersion;
        bodiesMoved_ = true;
        // Under its host's Transform it went along with the host's write-back.
        Transform* t = g.rb->transform();
        if (!Under(t, g.host->rb->transform())) WriteBack(g);
    }
}

void World::WeldLoad(const JointState& j, Vector3& force, Vector3& torque) const {
    force = torque = Vector3();
    const BodyState* g = j.welded ? j.a : nullptr;
    const BodyState* h = g ? g->host : nullptr;
    if (!h || !h->body || !g->body || lastDt_ <= 0) return;
    const btRigidBody& hb = *h->body;
    Vector3 p;
    Quaternion r;
    BodyFrame(*g, p, r);
    Vector3 com = p + r * g->com;
    Vector3 arm = com - FromBt(hb.getCenterOfMassPosition());
    Vector3 w1 = FromBt(hb.getAngularVelocity());
    Vector3 v1 = FromBt(hb.getLinearVelocity()) + Vector3::Cross(w1, arm);
    // The same point before the step (the turn over one step is left out).
    Vector3 v0 = h->preVel + Vector3::Cross(h->preAngVel, arm);
    const float m = MassOf(*g), dt = lastDt_;
    const bool hit = g->impulseStep == steps_, pushed = g->pushStep == steps_;
    Vector3 gravity = g->rb->useGravity ? gravity_ : Vector3();
    // What the joint adds to gravity, contacts and pushes so the body moves with its host.
    force = (v1 - v0) * (m / dt) - gravity * m;
    if (hit) force -= g->weldImpulse / dt;
    if (pushed) force -= g->weldForce;
    btMatrix3x3 inertia = WorldInertia(*g->body, r);
    Vector3 spin = FromBt(inertia * ToBt((w1 - h->preAngVel) / dt));
    torque = spin + Vector3::Cross(w1, FromBt(inertia * ToBt(w1)));
    if (hit) torque -= g->weldAngImpulse / dt;
    if (pushed) torque -= g->weldTorque;
}

void World::WeldForces(float, std::vector<Ref<Joint>>& broken, std::vector<float>& forces) {
    for (auto& j : joints_) {
        if (!j->welded || j->broken) continue;
        Joint* joint = j->joint;
        if (std::isinf(joint->breakForce) && std::isinf(joint->breakTorque)) continue;
        Vector3 f, tq;
        WeldLoad(*j, f, tq);
        if (f.magnitude() > joint->breakForce || tq.magnitude() > joint->breakTorque) {
            DestroyConstraint(*j);
            j->broken = true;
            broken.push_back(joint);
            forces.push_back(f.magnitude());
        }
    }
}

void World::ForgetCollider(BodyState& b, const Collider* c) {
    for (auto& slot : b.colliders)
        if (slot == c) slot = nullptr;
    if (BodyState* h = b.host) {
        for (auto& slot : h->colliders)
            if (slot == c) slot = nullptr;
        h->shapeDirty = true;
    }
}

}  // namespace dw::physics

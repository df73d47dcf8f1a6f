#include "platform/physics/Joints.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/BulletMath.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/World.h"

using dw::physics::FromBt;
using dw::physics::ToBt;
using dw::physics::World;

Joint::~Joint() {
    if (World* w = World::Existing()) w->Remove(this);
}

void Joint::OnEnable() { World::Get().Add(this); }

void Joint::OnDisable() {
    if (World* w = World::Existing()) w->Remove(this);
}

Vector3 Joint::currentForce() const {
    auto* s = state_.p;
    return s && s->constraint && s->feedback ? FromBt(s->feedback->m_appliedForceBodyA) : Vector3();
}

Vector3 Joint::currentTorque() const {
    auto* s = state_.p;
    return s && s->constraint && s->feedback ? FromBt(s->feedback->m_appliedTorqueBodyA) : Vector3();
}

float HingeJoint::angle() const {
    auto* s = state_.p;
    if (!s || !s->constraint) return 0;
    return static_cast<btHingeConstraint*>(s->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

namespace dw::physics {
namespace {
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    void Bytes(const void* p, size_t n) {
        auto* b = static_cast<const unsigned char*>(p);
        for (size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof(v));
    }
    void Add(Vector3 v) {
        Add(v.x);
        Add(v.y);
        Add(v.z);
    }
};

// Columns: x along axis, y along the secondary axis made perpendicular, z across both.
btMatrix3x3 AxisFrame(Vector3 axis, Vector3 secondary) {
    Vector3 x = axis.normalized();
    if (x == Vector3()) x = Vector3::right();
    Vector3 y = secondary - x * Vector3::Dot(secondary, x);
    if (y.sqrMagnitude() < 1e-8f) {
        Vector3 pick = std::fabs(x.y) < 0.9f ? Vector3::up() : Vector3::forward();
        y = pick - x * Vector3::Dot(pick, x);
    }
    y = y.normalized();
    Vector3 z = Vector3::Cross(x, y);
    return btMatrix3x3(x.x, y.x, z.x, x.y, y.y, z.y, x.z, y.z, z.z);
}

void SetMotion(btGeneric6DofSpring2Constraint& c, int index, ConfigurableJointMotion m, float lo, float hi) {
    if (m == ConfigurableJointMotion::Locked)
        c.setLimit(index, 0, 0);
    else if (m == ConfigurableJointMotion::Limited)
        c.setLimit(index, std::min(lo, hi), std::max(lo, hi));
    else
        c.setLimit(index, 1, -1);  // lower above upper: free
}
}  // namespace

void World::DestroyConstraint(JointState& j) {
    if (j.constraint && dynamics_) dynamics_->removeConstraint(j.constraint.get());
    j.constraint.reset();
    j.a = j.b = nullptr;
    j.signature = 0;
}

void World::DropJointsOf(BodyState* b) {
    for (auto& j : joints_)
        if (j->a == b || j->b == b) DestroyConstraint(*j);
}

void World::SyncJoint(JointState& j) {
    if (j.broken) return;
    Joint* joint = j.joint;
    Rigidbody* ownRb = joint->GetComponent<Rigidbody>();
    BodyState* a = StateOf(ownRb);
    Rigidbody* otherRb = joint->connectedBody.get();
    BodyState* b = StateOf(otherRb);
    bool wantsOther = joint->connectedBody.assigned();
    if (!a || !a->body || !a->inWorld || (wantsOther && (!b || !b->body || !b->inWorld)) || a == b) {
        if (!a && !j.constraint && joint->gameObject() && !j.feedback) {
            Debug::LogWarning("a joint needs a Rigidbody on its object: " + joint->gameObject()->name);
            j.feedback = std::make_unique<btJointFeedback>();  // warn once
        }
        DestroyConstraint(j);
        return;
    }

    auto signature = [&] {
        Hasher h;
        h.Add(a->body.get());
        h.Add(b ? b->body.get() : nullptr);
        h.Add(a->com);
        if (b) h.Add(b->com);
        h.Add(static_cast<int>(joint->kind_));
        h.Add(joint->anchor);
        h.Add(joint->axis);
        h.Add(joint->connectedAnchor);
        h.Add(joint->autoConfigureConnectedAnchor);
        h.Add(joint->enableCollision);
        if (auto* hinge = dynamic_cast<HingeJoint*>(joint)) {
            h.Add(hinge->useLimits);
            h.Add(hinge->limits.min);
            h.Add(hinge->limits.max);
        }
        if (auto* cj = dynamic_cast<ConfigurableJoint*>(joint)) {
            h.Add(cj->secondaryAxis);
            for (auto m : {cj->xMotion, cj->yMotion, cj->zMotion, cj->angularXMotion, cj->angularYMotion,
                           cj->angularZMotion})
                h.Add(static_cast<int>(m));
            for (float v : {cj->linearLimit.limit, cj->lowAngularXLimit.limit, cj->highAngularXLimit.limit,
                            cj->angularYLimit.limit, cj->angularZLimit.limit})
                h.Add(v);
        }
        return h.h | 1u;
    };
    if (j.constraint && signature() == j.signature) return;
    DestroyConstraint(j);

    // Frames in each body's centre-of-mass space.
    Vector3 posA, posB;
    Quaternion rotA, rotB;
    BodyFrame(*a, posA, rotA);
    Transform* ta = ownRb->transform();
    Vector3 anchorWorld = posA + rotA * Vector3::Scale(ta->lossyScale(), joint->anchor);
    btVector3 pivotA = ToBt(Vector3::Scale(ta->lossyScale(), joint->anchor) - a->com);
    btVector3 pivotB;
    Quaternion toB;  // from A's frame to B's frame
    btRigidBody* rbB = &btTypedConstraint::getFixedBody();
    if (b) {
        BodyFrame(*b, posB, rotB);
        Transform* tb = otherRb->transform();
        Vector3 sb = tb->lossyScale();
        if (joint->autoConfigureConnectedAnchor) {
            Vector3 local = Quaternion::Inverse(rotB) * (anchorWorld - posB);
            joint->connectedAnchor = {sb.x != 0 ? local.x / sb.x : 0, sb.y != 0 ? local.y / sb.y : 0,
                                      sb.z != 0 ? local.z / sb.z : 0};
        }
        pivotB = ToBt(Vector3::Scale(sb, joint->connectedAnchor) - b->com);
        toB = Quaternion::Inverse(rotB) * rotA;
        rbB = b->body.get();
    } else {
        if (joint->autoConfigureConnectedAnchor) joint->connectedAnchor = anchorWorld;
        pivotB = ToBt(joint->connectedAnchor);
        toB = rotA;
    }
    btMatrix3x3 toBm(ToBt(toB));

    std::unique_ptr<btTypedConstraint> c;
    if (auto* hinge = dynamic_cast<HingeJoint*>(joint)) {
        Vector3 axis = joint->axis.normalized();
        if (axis == Vector3()) axis = Vector3::right();
        auto h = std::make_unique<btHingeConstraint>(*a->body, *rbB, pivotA, pivotB, ToBt(axis),
                                                     toBm * ToBt(axis), false);
        if (hinge->useLimits)
            h->setLimit(std::min(hinge->limits.min, hinge->limits.max) * Mathf::Deg2Rad,
                        std::max(hinge->limits.min, hinge->limits.max) * Mathf::Deg2Rad);
        c = std::move(h);
    } else {
        auto* cj = dynamic_cast<ConfigurableJoint*>(joint);
        btMatrix3x3 basis = AxisFrame(joint->axis, cj ? cj->secondaryAxis : Vector3::up());
        btTransform frameA(basis, pivotA);
        btTransform frameB(toBm * basis, pivotB);
        auto d = std::make_unique<btGeneric6DofSpring2Constraint>(*a->body, *rbB, frameA, frameB, RO_XYZ);
        if (cj) {
            float lin = std::fabs(cj->linearLimit.limit);
            SetMotion(*d, 0, cj->xMotion, -lin, lin);
            SetMotion(*d, 1, cj->yMotion, -lin, lin);
            SetMotion(*d, 2, cj->zMotion, -lin, lin);
            float deg = Mathf::Deg2Rad;
            SetMotion(*d, 3, cj->angularXMotion, cj->lowAngularXLimit.limit * deg,
                      cj->highAngularXLimit.limit * deg);
            float y = std::min(std::fabs(cj->angularYLimit.limit), 89.0f) * deg;
            float z = std::fabs(cj->angularZLimit.limit) * deg;
            SetMotion(*d, 4, cj->angularYMotion, -y, y);
            SetMotion(*d, 5, cj->angularZMotion, -z, z);
        } else {
            for (int i = 0; i < 6; ++i) d->setLimit(i, 0, 0);
        }
        c = std::move(d);
    }
    j.feedback = std::make_unique<btJointFeedback>();
    c->setJointFeedback(j.feedback.get());
    dynamics_->addConstraint(c.get(), !joint->enableCollision);
    a->body->activate(true);
    if (b) b->body->activate(true);
    j.constraint = std::move(c);
    j.a = a;
    j.b = b;
    j.signature = signature();
}

}  // namespace dw::physics

JointSettings JointSettings::Capture(const ConfigurableJoint& joint) {
    JointSettings s;
    if (Transform* t = joint.transform()) {
        s.parent = t->parent();
        s.localPosition = t->localPosition();
        s.localRotation = t->localRotation();
    }
    s.connectedBody = joint.connectedBody;
    s.anchor = joint.anchor;
    s.connectedAnchor = joint.connectedAnchor;
    s.axis = joint.axis;
    s.secondaryAxis = joint.secondaryAxis;
    s.autoConfigureConnectedAnchor = joint.autoConfigureConnectedAnchor;
    s.xMotion = joint.xMotion;
    s.yMotion = joint.yMotion;
    s.zMotion = joint.zMotion;
    s.angularXMotion = joint.angularXMotion;
    s.angularYMotion = joint.angularYMotion;
    s.angularZMotion = joint.angularZMotion;
    s.linearLimit = joint.linearLimit;
    s.lowAngularXLimit = joint.lowAngularXLimit;
    s.highAngularXLimit = joint.highAngularXLimit;
    s.angularYLimit = joint.angularYLimit;
    s.angularZLimit = joint.angularZLimit;
    s.breakForce = joint.breakForce;
    s.breakTorque = joint.breakTorque;
    s.enableCollision = joint.enableCollision;
    return s;
}

void JointSettings::ApplyTo(ConfigurableJoint& joint) const {
    if (Transform* t = joint.transform()) {
        t->SetParent(parent.get(), false);
        t->SetLocalPosition(localPosition);
        t->SetLocalRotation(localRotation);
    }
    joint.connectedBody = connectedBody;
    joint.autoConfigureConnectedAnchor = autoConfigureConnectedAnchor;
    joint.anchor = anchor;
    joint.connectedAnchor = connectedAnchor;
    joint.axis = axis;
    joint.secondaryAxis = secondaryAxis;
    joint.xMotion = xMotion;
    joint.yMotion = yMotion;
    joint.zMotion = zMotion;
    joint.angularXMotion = angularXMotion;
    joint.angularYMotion = angularYMotion;
    joint.angularZMotion = angularZMotion;
    joint.linearLimit = linearLimit;
    joint.lowAngularXLimit = lowAngularXLimit;
    joint.highAngularXLimit = highAngularXLimit;
    joint.angularYLimit = angularYLimit;
    joint.angularZLimit = angularZLimit;
    joint.breakForce = breakForce;
    joint.breakTorque = breakTorque;
    joint.enableCollision = enableCollision;
}

void JointSettings::LockAll(ConfigurableJoint& joint) {
    joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = ConfigurableJointMotion::Locked;
}

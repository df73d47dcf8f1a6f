/*
 * Enters joints into the physics world when they are enabled, takes them out again, and reads
 * their loads and hinge angle back from the state the world keeps in state_. A welded joint has
 * its load worked out by the world on request, while a solved one reads Bullet's feedback. Until
 * there is such state the readings are zero. JointSettings copies a configurable joint's pose and
 * fields out, to be written back later.
 */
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

// OnDisable also calls Remove, so one joint can reach it twice. Existing is used so that tearing
// down a joint never creates a world.
Joint::~Joint() {
    if (World* w = World::Existing()) w->Remove(this);
}

void Joint::OnEnable() { World::Get().Add(this); }

void Joint::OnDisable() {
    if (World* w = World::Existing()) w->Remove(this);
}

Vector3 Joint::currentForce() const {
    auto* s = state_.p;
    // A weld is not solved, so there is no Bullet feedback to read for it. With no world, f keeps
    // its default value.
    if (s && s->welded) {
        Vector3 f, t;
        if (World* w = World::Existing()) w->WeldLoad(*s, f, t);
        return f;
    }
    // Bullet keeps separate feedback for each body; what is returned is the force on its body A.
    return s && s->constraint && s->feedback ? FromBt(s->feedback->m_appliedForceBodyA) : Vector3();
}

Vector3 Joint::currentTorque() const {
    auto* s = state_.p;
    if (s && s->welded) {
        Vector3 f, t;
        if (World* w = World::Existing()) w->WeldLoad(*s, f, t);
        return t;
    }
    return s && s->constraint && s->feedback ? FromBt(s->feedback->m_appliedTorqueBodyA) : Vector3();
}

float HingeJoint::angle() const {
    auto* s = state_.p;
    if (!s || !s->constraint) return 0;
    // The cast is unchecked: a HingeJoint's state must hold a btHingeConstraint. Bullet answers in
    // radians, so about 1.5708 becomes 90.
    return static_cast<btHingeConstraint*>(s->constraint.get())->getHingeAngle() * Mathf::Rad2Deg;
}

// A field added to ConfigurableJoint has to be added to the struct, here and in ApplyTo, or it is
// lost on the round trip.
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
    s.weldWhileLocked = joint.weldWhileLocked;
    return s;
}

void JointSettings::ApplyTo(ConfigurableJoint& joint) const {
    if (Transform* t = joint.transform()) {
        // The local pose is relative to the parent, so the parent is set first and the captured
        // pose then overwrites whatever reparenting left.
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
    joint.weldWhileLocked = weldWhileLocked;
}

// Only the motions change. The limits stay, so a motion set back to Limited finds its old range.
void JointSettings::LockAll(ConfigurableJoint& joint) {
    joint.xMotion = joint.yMotion = joint.zMotion = ConfigurableJointMotion::Locked;
    joint.angularXMotion = joint.angularYMotion = joint.angularZMotion = ConfigurableJointMotion::Locked;
}

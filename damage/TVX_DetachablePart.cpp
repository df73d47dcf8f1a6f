/*
 * Keeps a body part on the car by a joint, wears down its strength with hits and drops it when
 * that runs out. SetObject caches the body, collider and joint settings and resets the strength;
 * OnCollision lowers it, and CheckJoint compares it with the loose and detach points. The shared
 * flag broken makes updates, hits and detach commands return early until AttachPartsAgain or
 * OnRepair clears it.
 */
#include "damage/TVX_DetachablePart.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Routine.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// Hoods and doors get a fixed torque about their own x or y axis whatever was configured; other
// types keep their setting.
Vector3 TorqueFor(DetachablePartType type, Vector3 configured) {
    if (type == DetachablePartType::Hood) return Vector3(-3, 0, 0);
    if (type == DetachablePartType::Door) return Vector3(0, 3, 0);
    return configured;
}

void CopyMotions(const JointSettings& from, ConfigurableJoint& to) {
    to.xMotion = from.xMotion;
    to.yMotion = from.yMotion;
    to.zMotion = from.zMotion;
    to.angularXMotion = from.angularXMotion;
    to.angularYMotion = from.angularYMotion;
    to.angularZMotion = from.angularZMotion;
}
}  // namespace

void TVX_DetachablePart::Awake() {
    SetObject();
    JointCopy = joint;
    defaultPos = transform()->position();
    defaultRot = transform()->localRotation();
}

void TVX_DetachablePart::Update() {
    if (broken) return;
    auto* body = rigid.get();
    if (body && addTorqueAfterLoose != Vector3() && strength <= static_cast<float>(loosePoint)) {
        // Swings open with the car's speed through the air.
        const float forwardSpeed = transform()->InverseTransformDirection(body->velocity()).z;
        // The torque grows with forward speed and changes sign in reverse: a door at a speed of 10
        // gets 30 about its y axis.
        body->AddRelativeTorque(addTorqueAfterLoose * forwardSpeed);
    }
    // Knocked this far while still jointed: the joint has given up in all but name.
    if (Vector3::Distance(transform()->localPosition(), initpos) >= 5) DetachPartOnCommand();
}

ConfigurableJoint* TVX_DetachablePart::Joint() {
    auto* j = joint.get();
    if (!j) {
        j = GetComponent<ConfigurableJoint>();
        if (j) joint = j;
    }
    // A joint destroyed this frame is already gone for the part.
    return j && !j->destroyPending() ? j : nullptr;
}

void TVX_DetachablePart::OnCollision(float impulse) {
    if (!enabled || broken) return;
    // Each unit of impulse costs 5 strength, with a floor of 0. From 60, a hit of 2 leaves 50,
    // just low enough to loosen the part, and hits adding up to 12 tear it off.
    strength = std::max(0.0f, strength - 5 * impulse);
    CheckJoint();
}

void TVX_DetachablePart::CheckJoint() {
    if (broken) return;
    ConfigurableJoint* j = Joint();
    if (!j) return;
    // Tested before the loose point, because with the fixed values 0 and 50 a strength low enough
    // to detach would also pass the loose test.
    if (isDetachable && strength <= static_cast<float>(detachPoint)) {
        broken = true;
        Object::Destroy(j);
        // Keeping the world pose lets the part fall from where it hung.
        transform()->SetParent(nullptr, true);
        // A worn-off part is switched off, not destroyed, so OnRepair can bring it back.
        StartCoroutine(DisablePart(deactiveAfterSeconds));
    } else if (strength <= static_cast<float>(loosePoint)) {
        // Gives the joint back the freedom captured before it was locked, so the part can move
        // while still attached.
        CopyMotions(jointProperties, *j);
    }
}

void TVX_DetachablePart::DetachPartOnCommand() {
    if (broken) return;
    ConfigurableJoint* j = Joint();
    if (!j) return;
    if (auto* c = partCollider.get()) c->enabled = true;
    broken = true;
    Object::Destroy(j);
    transform()->SetParent(nullptr, true);
    // Unlike a part lost through wear, one detached by command is destroyed, two seconds later.
    Object::Destroy(gameObject(), 2);
}

void TVX_DetachablePart::AttachPartsAgain() {
    joint = JointCopy;
    if (auto* c = partCollider.get()) c->enabled = false;
    transform()->SetPosition(defaultPos);
    transform()->SetLocalRotation(Quaternion::Euler(defaultRot.eulerAngles()));
    broken = false;
}

void TVX_DetachablePart::OnRepair() {
    if (!gameObject()->activeSelf()) gameObject()->SetActive(true);
    FixedStregnth();
    addTorqueAfterLoose = TorqueFor(partType, addTorqueAfterLoose);
    broken = false;
    // A surviving joint only needs locking again; a part that came off goes on to get a new one.
    if (ConfigurableJoint* j = Joint()) {
        JointSettings::LockAll(*j);
        return;
    }
    // A joint awaiting destruction can still be found on the object but would vanish soon after,
    // so it is not reused.
    auto* fresh = GetComponent<ConfigurableJoint>();
    if (!fresh || fresh->destroyPending()) fresh = gameObject()->AddComponent<ConfigurableJoint>();
    // Puts the part back under its parent at its start pose before joining it.
    jointProperties.ApplyTo(*fresh);
    joint = fresh;
    // Captures the new joint's settings, locks it if lockAtStart is set, and records the restored
    // position as the new reference.
    SetObject();
}

void TVX_DetachablePart::SetObject() {
    rigid = GetComponent<Rigidbody>();
    orgStrength = strength;
    if (!partCollider.get()) partCollider = GetComponent<Collider>();
    // The body expects its centre of mass in local space, hence the conversion from the marker's
    // world position.
    if (auto* com = COM.get())
        if (auto* body = rigid.get())
            body->centerOfMass = transform()->InverseTransformPoint(com->position());
    ConfigurableJoint* j = Joint();
    if (!j) {
        Debug::LogWarning("Configurable Joint not found for " + gameObject()->name + "!");
        // OnCollision checks this flag, so a part without a joint takes no wear.
        enabled = false;
        return;
    }
    // The capture has to precede LockAll, or loosening the part later would only copy locked
    // motions back.
    GetJointProperties();
    if (lockAtStart) JointSettings::LockAll(*j);
    // Update measures from here when it decides that a part has been knocked 5 units away.
    initpos = transform()->localPosition();
    FixedStregnth();
    addTorqueAfterLoose = TorqueFor(partType, addTorqueAfterLoose);
}

void TVX_DetachablePart::GetJointProperties() {
    if (ConfigurableJoint* j = Joint()) jointProperties = JointSettings::Capture(*j);
}

// Overwrites configured values at both set-up and repair, so wear is counted from the same start
// each time.
void TVX_DetachablePart::FixedStregnth() {
    strength = 60;
    isDetachable = true;
    loosePoint = 50;
    detachPoint = 0;
}

Routine TVX_DetachablePart::DisablePart(float delay) {
    co_await wait_seconds(delay);
    gameObject()->SetActive(false);
}

void TVX_DetachablePart::Reset() {
    if (!COM.get()) {
        auto* com = GameObject::Create("COM", transform());
        com->transform()->SetLocalPosition(Vector3());
        com->transform()->SetLocalRotation(Quaternion::identity());
        COM = com->transform();
    }
    auto* j = GetComponent<ConfigurableJoint>();
    if (!j) j = gameObject()->AddComponent<ConfigurableJoint>();
    // The search for the vehicle starts at the parent; a part outside any vehicle keeps the
    // connected body its joint already had.
    if (Transform* up = transform()->parent())
        if (auto* car = up->gameObject()->GetComponentInParent<VehicleController>())
            j->connectedBody = car->GetComponent<Rigidbody>();
    joint = j;
    if (!partCollider.get()) partCollider = GetComponent<Collider>();
}

#include "damage/TVX_DetachablePart.h"

#include "platform/Log.h"

void TVX_DetachablePart::Awake() { NOT_BUILT(); }
void TVX_DetachablePart::Update() { NOT_BUILT(); }

ConfigurableJoint* TVX_DetachablePart::Joint() {
    NOT_BUILT();
    return {};
}

void TVX_DetachablePart::OnCollision(float impulse) { NOT_BUILT(); }
void TVX_DetachablePart::CheckJoint() { NOT_BUILT(); }
void TVX_DetachablePart::DetachPartOnCommand() { NOT_BUILT(); }
void TVX_DetachablePart::AttachPartsAgain() { NOT_BUILT(); }
void TVX_DetachablePart::OnRepair() { NOT_BUILT(); }
void TVX_DetachablePart::SetObject() { NOT_BUILT(); }
void TVX_DetachablePart::GetJointProperties() { NOT_BUILT(); }
void TVX_DetachablePart::FixedStregnth() { NOT_BUILT(); }

Routine TVX_DetachablePart::DisablePart(float delay) {
    NOT_BUILT();
    co_return;
}

void TVX_DetachablePart::Reset() { NOT_BUILT(); }

/*
 * Applies the same torque on each physics step to the body cached at start.
 */
#include "damage/RigidRotate.h"

#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"

void RigidRotate::Start() { rb = GetComponent<Rigidbody>(); }

void RigidRotate::FixedUpdate() {
    if (auto* body = rb.get()) body->AddTorque(torque);
}

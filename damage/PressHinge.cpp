/*
 * Supplies the immovable body a press hangs from and ties the press's joint to it. Create takes
 * its pose from the transform that EnsurePoint can provide, and the body it returns is what Attach
 * expects.
 */
#include "damage/PressHinge.h"

#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Transform.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Rigidbody.h"

namespace press_hinge {

Rigidbody* Create(const Component& press, Transform* hingePoint) {
    Transform* at = hingePoint ? hingePoint : press.transform();
    auto* go = GameObject::Create("Hinge_" + press.gameObject()->name);
    go->transform()->SetPositionAndRotation(at->position(), at->rotation());
    auto* body = go->AddComponent<Rigidbody>();
    // Parenting comes after the pose and keeps the world pose, so the parent's own placement does
    // not shift the hinge.
    go->transform()->SetParent(press.transform()->parent(), true);
    body->isKinematic = true;
    body->useGravity = false;
    return body;
}

void Attach(const Component& press, Rigidbody* hinge) {
    auto* j = press.GetComponent<ConfigurableJoint>();
    if (!j) {
        Debug::Log("Configurable Joint of the " + press.gameObject()->name +
                   " not found! Be sure this gameobject has Configurable Joint with right config.");
        return;
    }
    // With automatic anchoring left on, the zero anchor set below, the hinge's own origin, would
    // be recomputed.
    j->autoConfigureConnectedAnchor = false;
    j->connectedBody = hinge;
    j->connectedAnchor = Vector3();
}

void EnsurePoint(const Component& press, Ref<Transform>& hingePoint) {
    if (hingePoint.get()) return;
    hingePoint = GameObject::Create("Hinge Point", press.transform())->transform();
}

}  // namespace press_hinge

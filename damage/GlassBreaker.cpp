/*
 * Breaks panes a body runs into and lets it carry on. FixedUpdate records the velocity before
 * contact, because by OnCollisionEnter the collision has already changed the live one; the
 * recorded value, slowed, is put back.
 */
#include "damage/GlassBreaker.h"

#include "damage/BreakGlass.h"
#include "platform/GameObject.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

void GlassBreaker::FixedUpdate() {
    if (auto* rb = GetComponent<Rigidbody>()) vel = rb->velocity();
}

void GlassBreaker::OnCollisionEnter(Collision& collision) {
    GameObject* other = collision.gameObject;
    BreakGlass* pane = other ? other->GetComponent<BreakGlass>() : nullptr;
    if (!pane) return;
    g = pane;
    auto* rb = GetComponent<Rigidbody>();
    // It keeps going through the pane, slowed.
    if (rb) rb->SetVelocity(vel * pane->SlowdownCoefficient);
    const float speed = collision.relativeVelocity.magnitude();
    if (pane->BreakByVelocity && speed >= pane->BreakVelocity) {
        pane->BreakIt();
        return;
    }
    // Without a body the impulse is 0, so only a BreakImpulse of 0 or less is met.
    const float mass = rb ? rb->mass : 0.0f;
    if (pane->BreakByImpulse && speed * mass >= pane->BreakImpulse) pane->BreakIt();
}

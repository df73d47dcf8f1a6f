/*
 * Pushes rigidbodies away from this object's position in one of two modes. As a trigger it reacts
 * to the player car alone, plays the punch animation and then waits out a cooldown. As a solid
 * collider it pushes at each contact point of any body, with no animation or cooldown.
 */
#include "damage/ApplyForceOnCollision.h"

#include "core/LayerTable.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kCooldown = 7;
}  // namespace

void ApplyForceOnCollision::OnTriggerEnter(Collider& other) {
    if (!isTrigger || appliedForceAlready) return;
    GameObject* go = other.gameObject();
    if (!go || go->layer != Layers::PlayerCar) return;
    // Latched before the punch, so further colliders of the same car add no impulse; PunchRoutine
    // clears it after 7 s.
    appliedForceAlready = true;
    const Vector3 origin = transform()->position();
    // A trigger reports no contact points, so the closest point on the other collider stands in.
    const Vector3 contact = other.ClosestPoint(origin);
    OnePunch();
    // The whole car is shoved, not the panel that came in first.
    if (Rigidbody* body = other.outermostRigidbody()) {
        rb = body;
        forceDirection = (contact - origin).normalized();
        body->AddForceAtPosition(forceDirection * forceMagnitude, contact, ForceMode::Impulse);
    }
}

void ApplyForceOnCollision::OnCollisionEnter(Collision& collision) {
    if (isTrigger) {
        CollisionPoints = collision;
        return;
    }
    Rigidbody* body = collision.collider ? collision.collider->outermostRigidbody() : collision.rigidbody;
    if (!body) return;
    rb = body;
    const Vector3 origin = transform()->position();
    // Each contact adds a full impulse, so the total push grows with their number.
    for (const ContactPoint& c : collision.contacts) {
        forceDirection = (c.point - origin).normalized();
        body->AddForceAtPosition(forceDirection * forceMagnitude, c.point, ForceMode::Impulse);
    }
}

void ApplyForceOnCollision::OnePunch() { StartCoroutine(PunchRoutine()); }

void ApplyForceOnCollision::OffAnimation() {
    if (auto* anim = GetComponent<Animation>()) anim->enabled = false;
}

bool ApplyForceOnCollision::OnMessage(std::string_view name) {
    if (name == "OffAnimation") {
        OffAnimation();
        return true;
    }
    if (name == "OnePunch") {
        OnePunch();
        return true;
    }
    // False tells the caller that the name was not handled here.
    return false;
}

Routine ApplyForceOnCollision::PunchRoutine() {
    if (auto* anim = GetComponent<Animation>()) {
        anim->enabled = true;
        anim->Play();
    }
    // Runs even without an Animation, since the latch must be released either way.
    co_await wait_seconds(kCooldown);
    appliedForceAlready = false;
    Debug::LogError("Applied force again");
}

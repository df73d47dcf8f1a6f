/*
 * Switches a figure between animated walking and a limp, physics-driven body. Enabling makes the
 * listed bones kinematic and starts the movers after a short wait; a qualifying trigger contact
 * stops the movers and frees the bones.
 */
#include "damage/RagdollEffect.h"

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/movers/NavMover.h"
#include "platform/movers/SplineMover.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kMoversDelay = 0.2f;
}  // namespace

void RagdollEffect::Awake() { animator = GetComponent<Animator>(); }

void RagdollEffect::OnEnable() {
    Once = false;
    for (auto& bone : AllRigidbodies)
        if (auto* rb = bone.get()) rb->isKinematic = true;
    if (auto* a = animator.get()) a->enabled = true;
    StartCoroutine(StartMovers());
}

Routine RagdollEffect::StartMovers() {
    co_await wait_seconds(kMoversDelay);
    if (auto* nav = navMover.get()) nav->StartMove();
    if (auto* spline = splineMover.get()) spline->StartMove();
}

void RagdollEffect::OnTriggerEnter(Collider& other) {
    const bool player = other.CompareTag("Player");
    // The player passes on each entry, an enemy only while Once is false, so after a first hit
    // further enemies are ignored until the next enable.
    if (!player && !(other.CompareTag("Enemy") && !Once)) return;
    Once = true;
    // An enabled animator would keep posing the bones against the physics, so it goes off before
    // they are released.
    if (auto* a = animator.get()) a->enabled = false;
    if (auto* nav = navMover.get()) nav->Stop();
    if (auto* spline = splineMover.get()) {
        spline->Stop();
        spline->enabled = false;
    }
    for (auto& bone : AllRigidbodies)
        if (auto* rb = bone.get()) rb->isKinematic = false;
}

void RagdollEffect::OnValidate() {
    if (!GetRigidbody) return;
    AllRigidbodies.clear();
    for (auto* rb : gameObject()->GetComponentsInChildren<Rigidbody>(true)) {
        rb->isKinematic = true;
        AllRigidbodies.emplace_back(rb);
    }
    GetRigidbody = false;
}

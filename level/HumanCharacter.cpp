/*
 * Moves the walking player by setting its transform directly from the pedals. FixedUpdate turns
 * first, so the step follows the new heading, then SnapToGround sets the height with a ray. The
 * object's tag governs it all: Update copies the on-foot state to the figure and colliders, and
 * FixedUpdate stops without it.
 */
#include "level/HumanCharacter.h"

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"

namespace {
// A missing or inactive pedal reads as 0, so a hidden button cannot keep the walker moving.
float Pressed(const Ref<PedalButton>& b) {
    auto* p = b.get();
    return p && p->isActiveAndEnabled() ? p->input : 0.0f;
}
}  // namespace

void HumanCharacter::Start() {
    if (groundMask == 0) groundMask = LayerMask::Bit(Layers::Ground) | LayerMask::Bit(Layers::Road);
    SnapToGround();
}

bool HumanCharacter::onFoot() const { return gameObject()->CompareTag(Tags::Player); }

void HumanCharacter::Update() {
    // In a car the walker is out of the world: no figure, nothing to bump.
    const bool walking = onFoot();
    if (auto* b = body.get(); b && b->activeSelf() != walking) b->SetActive(walking);
    for (auto* c : gameObject()->GetComponents<Collider>())
        if (static_cast<bool>(c->enabled) != walking) c->enabled = walking;
}

void HumanCharacter::FixedUpdate() {
    if (!onFoot()) return;
    const float dt = Time::fixedDeltaTime;
    const float ahead = Pressed(forwardButton) - Pressed(backButton);
    const float turn = Pressed(rightButton) - Pressed(leftButton);
    if (ahead == 0 && turn == 0) return;
    Transform* t = transform();
    t->Rotate(Vector3(0, turn * turnSpeed * dt, 0), Space::World);
    Vector3 flat = t->forward();
    // Without its vertical part a tilted heading still gives a full-length level step.
    flat.y = 0;
    if (flat.sqrMagnitude() > 1e-6f) flat = flat.normalized();
    t->SetPosition(t->position() + flat * (ahead * walkSpeed * dt));
    SnapToGround();
}

void HumanCharacter::SnapToGround() {
    Transform* t = transform();
    RaycastHit hit;
    // Starting 2 units up, the 20-unit ray covers heights 7 to -13 for a walker at 5. With no hit
    // the height stays unchanged.
    const Vector3 from = t->position() + Vector3(0, 2, 0);
    if (Physics::Raycast(from, Vector3::down(), &hit, 20, groundMask))
        t->SetPosition(Vector3(t->position().x, hit.point.y, t->position().z));
}

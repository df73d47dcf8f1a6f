/*
 * Bursts a wall when a collider on the player car's layer enters its trigger with enough momentum.
 * OnTriggerEnter measures the impact and starts ExploadWall, which picks out the nearby bricks and
 * moves them to the broken layer. Each freed brick then gets its own DelayedExplosion, which turns
 * its physics on, pushes it away and enters it in the piece budget.
 */
#include "damage/DestroyableWall.h"

#include <vector>

#include "core/LayerTable.h"
#include "damage/DestructionCount.h"
#include "damage/PieceBudget.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Random.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kBreakMomentum = 45000;
constexpr float kBrickReach = 10;
constexpr float kBlastRadius = 15;
constexpr float kBlastUpwards = 2.5f;
}  // namespace

void DestroyableWall::OnTriggerEnter(Collider& other) {
    GameObject* go = other.gameObject();
    if (!go || go->layer != Layers::PlayerCar) return;
    // The whole car's momentum, whichever of its parts came in first; a
    // collider without a body is skipped.
    Rigidbody* body = other.outermostRigidbody();
    if (!body) return;
    // A mass of 1500 at speed 30 gives exactly 45000, which does not break the wall; at 31 it
    // gives 46500 and does.
    impactForce = body->mass * body->velocity().magnitude();
    if (impactForce > kBreakMomentum) StartCoroutine(ExploadWall(other.transform()));
}

Routine DestroyableWall::ExploadWall(Ref<Transform> Playercar) {
    Transform* car = Playercar.get();
    if (!car) co_return;
    layerMask = static_cast<int>(LayerMask::Bit(Layers::WallBricks));
    const std::vector<Collider*> found = Physics::OverlapSphere(car->position(), kBrickReach, layerMask);
    // A lone collider in reach makes no sound, though it can still be freed.
    if (found.size() > 1)
        if (auto* audio = WallBreakAudio.get()) audio->Play();
    int freed = 0;
    for (Collider* c : found) {
        GameObject* brick = c->gameObject();
        // A brick already moved off its layer this step is not blown twice.
        if (!brick || brick->layer != Layers::WallBricks) continue;
        Rigidbody* body = c->attachedRigidbody();
        // A brick without a body keeps its layer and isn't counted as freed.
        if (!body) continue;
        brick->layer = Layers::WallBricksBroken;
        rigid = body;
        StartCoroutine(DelayedExplosion(body));
        ++freed;
    }
    // The box goes off even if no brick was freed, while the wall count rises once at most,
    // however many bricks fly.
    if (auto* box = GetComponent<BoxCollider>()) box->enabled = false;
    if (freed > 0) ++DestructionCount::walls;
}

Routine DestroyableWall::DelayedExplosion(Ref<Rigidbody> brick) {
    co_await wait_seconds(0);
    // The brick may be gone after the wait, so the reference is resolved only now.
    Rigidbody* body = brick.get();
    if (!body) co_return;
    // A kinematic body ignores forces, so this has to come before the push.
    body->isKinematic = false;
    const float strength = static_cast<float>(Random::Range(170, 185));
    body->AddExplosionForce(strength, transform()->position(), kBlastRadius, kBlastUpwards,
                            ForceMode::Impulse);
    PieceBudget::Add(body->gameObject());
}

Routine DestroyableWall::DeactivewallPart(Ref<GameObject> wallPart) {
    co_await wait_seconds(TenSec);
    if (auto* part = wallPart.get()) part->SetActive(false);
}

/*
 * Pushes every debris body within the blast radius outward in one impulse and slows game time,
 * which a coroutine later sets back. A scene message named knock starts the same blast.
 */
#include "damage/impact.h"

#include <algorithm>

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kSlowMotion = 0.6f;
constexpr float kSlowMotionSeconds = 2;
constexpr float kRadius = 20;
constexpr float kStrength = 800;
constexpr float kUpwards = 3;
}  // namespace

void impact::knock() {
    Time::timeScale = kSlowMotion;
    const Vector3 centre = transform()->position();
    colliders.clear();
    std::vector<Rigidbody*> pushed;  // a piece of several colliders flies once
    for (Collider* c : Physics::OverlapSphere(centre, kRadius)) {
        // Recorded before the layer test, so the list also holds colliders that are not debris and
        // get no push.
        colliders.emplace_back(c);
        GameObject* go = c->gameObject();
        if (!go || go->layer != Layers::Debris) continue;
        Debug::Log(go->name);
        Rigidbody* rb = c->attachedRigidbody();
        if (!rb || std::find(pushed.begin(), pushed.end(), rb) != pushed.end()) continue;
        pushed.push_back(rb);
        rb->AddExplosionForce(kStrength, centre, kRadius, kUpwards, ForceMode::Impulse);
    }
    StartCoroutine(EndSlowMotion());
}

Routine impact::EndSlowMotion() {
    // The wait runs on the slowed clock: 2 s at scale 0.6 last about 3.3 s of real time.
    co_await wait_seconds(kSlowMotionSeconds);
    if (Time::timeScale == kSlowMotion) Time::timeScale = 1;
}

bool impact::OnMessage(std::string_view name) {
    if (name != "knock") return false;
    knock();
    return true;
}

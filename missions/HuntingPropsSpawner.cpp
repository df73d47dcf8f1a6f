/*
 * Keeps hunting targets and hurdles around the driven car, taken from a pool that is filled once.
 * At each interval SpawnRoutine adds at most one object of each kind while its count is below the
 * cap, then withdraws those too far away. An inactive pool object is a free one, so hiding an
 * object is what returns it. The counts are kept apart from the pool: a target that is hit gives
 * up its count through HuntingChallengeManager while still visible.
 */
#include "missions/HuntingPropsSpawner.h"

#include <algorithm>

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "missions/HuntingProp.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"

namespace {
constexpr int kPoolPerTemplate = 20;
constexpr float kRayHeight = 10000;
}  // namespace

// The part after the last slash: "Props/Crate" gives "Crate", and a path without a slash is
// returned whole.
std::string HuntingPropsSpawner::TemplateName(const Template* objectTemplate) {
    if (!objectTemplate) return {};
    const std::string& path = objectTemplate->path;
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool HuntingPropsSpawner::IsOf(const GameObject* go, const Template* objectTemplate) const {
    // Kinds are told apart by name prefix, so neither template's name may begin with the other's.
    // An empty prefix would match every object and is refused.
    const std::string prefix = TemplateName(objectTemplate);
    return go && !prefix.empty() && go->name.starts_with(prefix);
}

void HuntingPropsSpawner::CreatePool() {
    for (const Template* t : {huntingObjectTemplate, hurdleObjectTemplate}) {
        if (!t) {
            Debug::LogWarning("HuntingPropsSpawner: a template is not set; its objects never appear");
            continue;
        }
        const std::string name = TemplateName(t);
        for (int i = 0; i < kPoolPerTemplate; ++i) {
            GameObject* go = Instantiate(t, transform());
            if (!go) break;
            // IsOf relies on this name; renaming a pooled object would make it unusable for its
            // kind.
            go->name = name + "(Clone)";
            go->SetActive(false);
            objectPool.push_back(go);
        }
    }
}

void HuntingPropsSpawner::StartSpawning() {
    // A coroutine needs an active object, and StopSpawner switches this one off.
    gameObject()->SetActive(true);
    // Made once; later challenges reuse it.
    if (objectPool.empty()) CreatePool();
    // Ends a loop still running, since two at once would spawn at double pace.
    StopCoroutine(spawning_);
    spawning_ = StartCoroutine(SpawnRoutine());
}

void HuntingPropsSpawner::StopSpawner() {
    for (auto& r : objectPool)
        if (auto* go = r.get()) go->SetActive(false);
    activeHuntingObjectsCount = 0;
    activeHurdleObjectsCount = 0;
    StopCoroutine(spawning_);
    spawning_ = {};
    gameObject()->SetActive(false);
}

Routine HuntingPropsSpawner::SpawnRoutine() {
    while (true) {
        // On foot there is nothing to hunt around: the period passes quietly.
        if (auto* car = ActivePlayerCar()) {
            playerPosition = car->transform()->position();
            if (activeHuntingObjectsCount < maxHuntingObjects)
                SpawnObject(huntingObjectTemplate, activeHuntingObjectsCount);
            if (activeHurdleObjectsCount < maxHurdleObjects)
                SpawnObject(hurdleObjectTemplate, activeHurdleObjectsCount);
            DisableFarAwayObjects();
        }
        co_await wait_seconds(checkInterval);
    }
}

// Each free object of the kind gets one random spot. If that spot fails, the next object tries
// another, so a call makes up to 20 attempts and places one object at most; the counter rises only
// on success.
void HuntingPropsSpawner::SpawnObject(const Template* objectTemplate, int& counter) {
    for (auto& r : objectPool) {
        GameObject* go = r.get();
        if (!go || go->activeSelf() || !IsOf(go, objectTemplate)) continue;
        const float dx = Random::Range(-searchRadius, searchRadius);
        const float dz = Random::Range(-searchRadius, searchRadius);
        const Vector3 from = playerPosition + Vector3(dx, kRayHeight, dz);
        RaycastHit hit;
        if (!Physics::Raycast(from, Vector3::down(), &hit)) continue;
        GameObject* ground = hit.collider ? hit.collider->gameObject() : nullptr;
        // The first thing below must be ground itself: a spot under a roof or a car is rejected.
        if (!ground || ground->layer != Layers::Ground) continue;
        if (Physics::CheckSphere(hit.point, checkRadius, obstacleLayer)) continue;
        if (!IsFarEnough(hit.point)) continue;
        go->transform()->SetPosition(hit.point);
        go->SetActive(true);
        ++counter;
        return;
    }
}

bool HuntingPropsSpawner::IsFarEnough(Vector3 point) {
    for (auto& r : objectPool) {
        const GameObject* go = r.get();
        // Targets that are bursting still count here, as they remain active until hidden.
        if (!go || !go->activeSelf()) continue;
        if (Vector3::Distance(go->transform()->position(), point) < minimumDistanceBetweenObjects)
            return false;
    }
    return true;
}

void HuntingPropsSpawner::DisableFarAwayObjects() {
    for (auto& r : objectPool) {
        GameObject* go = r.get();
        if (!go || !go->activeSelf()) continue;
        if (Vector3::Distance(go->transform()->position(), playerPosition) <= searchRadius) continue;
        // A target already hit gave its slot back when it scored.
        const auto* prop = go->GetComponent<HuntingProp>();
        // Must be read before the object is hidden, because OnDisable clears the hit. With 3
        // targets counted, a hit makes it 2; withdrawing that same target must leave 2, not 1.
        const bool counted = !(prop && prop->isHit());
        go->SetActive(false);
        if (IsOf(go, huntingObjectTemplate)) {
            if (counted) activeHuntingObjectsCount = std::max(0, activeHuntingObjectsCount - 1);
        } else if (IsOf(go, hurdleObjectTemplate)) {
            activeHurdleObjectsCount = std::max(0, activeHurdleObjectsCount - 1);
        }
    }
}

/*
 * Awake picks the traffic budget and the radius by memory size, and Start begins an endless cycle
 * that switches objects by their distance from the player. Each round handles the pedestrian
 * groups, waits, then handles the mission objects, so the two halves do not fall in the same
 * frame. Both need player to be set; without it objects keep their state.
 */
#include "ai/PedestrianSpawner2.h"

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/traffic/TrafficSpawner.h"

namespace {
// Devices below this get the small traffic budget and no proximity checks.
constexpr int kCapableMemoryMB = 3584;
constexpr float kCapableRadius = 75;
constexpr int kSmallBudget = 4;
constexpr int kFullBudget = 6;

const StaticReset kStatics([] { PedestrianSpawner2::instance.reset(); });
}  // namespace

void PedestrianSpawner2::Awake() {
    instance = this;
    // Below the limit only the budget changes; the radius keeps its scene value.
    if (SystemInfo::systemMemorySize < kCapableMemoryMB) {
        if (auto* traffic = trafficSpawner.get()) traffic->amount = kSmallBudget;
        enabled = false;
        return;
    }
    _PathSpawnDist = kCapableRadius;
    if (auto* traffic = trafficSpawner.get()) traffic->amount = kFullBudget;
}

void PedestrianSpawner2::Start() { BeginCheckCycle(); }

void PedestrianSpawner2::BeginCheckCycle() {
    // Two cycles at once would check twice as often.
    StopCoroutine(checkCycle);
    checkCycle = StartCoroutine(CheckCycle());
}

Routine PedestrianSpawner2::CheckCycle() {
    for (;;) {
        if (auto* p = player.get()) {
            const Vector3 at = p->transform()->position();
            for (auto& ref : pedestrains) {
                auto* group = ref.get();
                if (!group) continue;
                const float d = Vector3::Distance(group->transform()->position(), at);
                // Exactly on the radius: left as it is.
                if (d < _PathSpawnDist)
                    group->SetActive(true);
                else if (d > _PathSpawnDist)
                    group->SetActive(false);
            }
        }
        co_await wait_seconds(wait);
        // Looked up again, because the player object may have changed or gone during the wait.
        if (auto* p = player.get()) {
            const Vector3 at = p->transform()->position();
            for (auto& ref : missions)
                if (auto* mission = ref.get())
                    mission->SetActive(Vector3::Distance(mission->transform()->position(), at) <
                                       _PathSpawnDist);
        }
    }
}

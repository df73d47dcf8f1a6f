/*
 * ParkNearest picks the closest driving car and has it park itself; Release, called from outside
 * or by the timer, sends it back and frees the bay.
 */
#include "ai/TrafficBay.h"

#include "ai/TrafficCarComponents.h"
#include "platform/GameObject.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"

void TrafficBay::ParkNearest() {
    auto* spawner = trafficSpawner.get();
    Transform* spot = bay.get();
    // car_ is set when a car is called, so the bay counts as taken during its wait too.
    if (!spawner || !spot || car_.get()) return;
    TrafficCarComponents* best = nullptr;
    // Starting at the radius makes it the limit: a car at exactly 120 is not taken.
    float bestDistance = searchRadius;
    for (TrafficCar* traffic : spawner->activeCars()) {
        auto* parts = traffic->GetComponent<TrafficCarComponents>();
        if (!parts) continue;
        const float d = Vector3::Distance(traffic->transform()->position(), spot->position());
        if (d < bestDistance) {
            bestDistance = d;
            best = parts;
        }
    }
    if (!best) return;
    car_ = best;
    best->CarSetParent(spot);
    if (parkedSeconds > 0) {
        // An older timer would send the new car back early.
        StopCoroutine(release_);
        release_ = StartCoroutine(ReleaseLater());
    }
}

void TrafficBay::Release() {
    StopCoroutine(release_);
    if (auto* parked = car_.get()) parked->CarSetBack();
    car_.reset();
}

Routine TrafficBay::ReleaseLater() {
    co_await wait_seconds(parkedSeconds);
    Release();
}

TrafficCarComponents* TrafficBay::car() const { return car_.get(); }

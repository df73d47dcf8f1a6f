/*
 * Keeps a pool of traffic cars around a target by switching their game objects on and off. At each
 * interval a check drops dead pool entries, refreshes the shared lane copies, puts away cars that
 * are too far or finished, trims to the budget and then fills the free places. Each new place is
 * picked first, by length-weighted random tries, and a car is taken for it afterwards, so a failed
 * search costs no car. Cars with driving switched off stay in the pool but are left out of every
 * count and choice.
 */
#include "platform/traffic/TrafficSpawner.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/traffic/TrafficCar.h"

namespace {
// Projects p onto the line through a and b and clamps the result to the segment. With a and b
// equal, t stays 0 and this is the plain distance to a.
float DistanceToSegment(Vector3 p, Vector3 a, Vector3 b) {
    Vector3 ab = b - a;
    float len2 = ab.sqrMagnitude();
    float t = len2 > 0 ? Mathf::Clamp01(Vector3::Dot(p - a, ab) / len2) : 0.0f;
    return Vector3::Distance(p, a + ab * t);
}
}  // namespace

void TrafficSpawner::Start() {
    if (!trafficParent.get()) {
        GameObject* parent = GameObject::Create("Traffic Cars", transform());
        trafficParent = parent;
    }
    Refresh();
}

void TrafficSpawner::Update() {
    timer_ += Time::deltaTime;
    if (timer_ < checkInterval) return;
    // Any overshoot is dropped, so a long frame leads to one check, not several.
    timer_ = 0;
    Refresh();
}

// The test is made afresh each time: a car whose driving is switched back on counts towards the
// budget again without being re-added.
bool TrafficSpawner::Managed(const TrafficCar* car) const {
    return car && car->aiEnabled && !car->destroyPending();
}

std::vector<TrafficCar*> TrafficSpawner::activeCars() const {
    std::vector<TrafficCar*> out;
    for (auto& r : pool_)
        if (auto* c = r.get(); Managed(c) && c->gameObject()->activeSelf()) out.push_back(c);
    return out;
}

int TrafficSpawner::pooledCount() const {
    int n = 0;
    for (auto& r : pool_)
        if (Managed(r.get())) ++n;
    return n;
}

// An edited lane gets a new copy instead of being changed in place. Cars already on it hold the
// old copy through their own shared pointer and finish driving that one.
void TrafficSpawner::SyncLanes() {
    laneData_.resize(lanes.size());
    for (size_t i = 0; i < lanes.size(); ++i)
        if (!laneData_[i] || !(*laneData_[i] == lanes[i]))
            laneData_[i] = std::make_shared<const TrafficLane>(lanes[i]);
}

// A random spot on the stretches of lane inside the spawn ring, weighted by
// length, away from every other car.
bool TrafficSpawner::FindSpawnPoint(Vector3 centre, int& lane, int& segment, float& along) const {
    struct Stretch {
        int lane, segment;
        float length;
    };
    std::vector<Stretch> stretches;
    float total = 0;
    for (size_t l = 0; l < laneData_.size(); ++l) {
        const TrafficLane& ln = *laneData_[l];
        for (int s = 0; s < ln.segmentCount(); ++s) {
            Vector3 a = ln.SegmentStart(s), b = ln.SegmentEnd(s);
            float len = Vector3::Distance(a, b);
            if (len <= 0) continue;
            float nearest = DistanceToSegment(centre, a, b);
            float farthest = std::max(Vector3::Distance(centre, a), Vector3::Distance(centre, b));
            // A coarse filter: a kept stretch may lie partly outside the ring, so the chosen point
            // is tested again below. The farthest point of a straight segment is one of its ends,
            // which is why two distances are enough.
            if (nearest > spawnRadius || farthest < minSpawnDistance) continue;
            stretches.push_back({static_cast<int>(l), s, len});
            total += len;
        }
    }
    if (stretches.empty()) return false;
    auto others = activeCars();
    constexpr int kAttempts = 24;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        // With stretches of 30 and 50 m and a pick of 45, the first is passed, 15 remains and the
        // second is taken. The last stretch is the default in case rounding leaves a remainder.
        float pick = Random::Range(0.0f, total);
        const Stretch* st = &stretches.back();
        for (auto& s : stretches) {
            if (pick <= s.length) {
                st = &s;
                break;
            }
            pick -= s.length;
        }
        const TrafficLane& ln = *laneData_[static_cast<size_t>(st->lane)];
        float a = Random::Range(0.0f, st->length);
        Vector3 p = Vector3::Lerp(ln.SegmentStart(st->segment), ln.SegmentEnd(st->segment), a / st->length);
        float d = Vector3::Distance(p, centre);
        if (d < minSpawnDistance || d > spawnRadius) continue;
        bool crowded = std::any_of(others.begin(), others.end(), [&](TrafficCar* c) {
            return Vector3::Distance(c->transform()->position(), p) < minCarSpacing;
        });
        if (crowded) continue;
        lane = st->lane;
        segment = st->segment;
        along = a;
        return true;
    }
    return false;
}

// A put-away car if there is one, else a new one.
TrafficCar* TrafficSpawner::TakeCar() {
    for (auto& r : pool_)
        if (auto* c = r.get(); Managed(c) && !c->gameObject()->activeSelf()) return c;
    GameObject* parent = trafficParent.get();
    Transform* under = parent ? parent->transform() : transform();
    GameObject* go = nullptr;
    if (!carTemplates.empty()) {
        const std::string& path =
            carTemplates[static_cast<size_t>(Random::Range(0, static_cast<int>(carTemplates.size())))];
        if (const Template* t = Resources::Load(path)) go = Instantiate(t, under);
    }
    if (!go) go = GameObject::Create("TrafficCar", under);
    TrafficCar* car = go->GetComponent<TrafficCar>();
    if (!car) car = go->AddComponent<TrafficCar>();
    pool_.push_back(car);
    return car;
}

void TrafficSpawner::Refresh() {
    std::erase_if(pool_, [](const Ref<TrafficCar>& r) { return !r.get(); });
    Transform* t = target.get();
    GameObject* parent = trafficParent.get();
    if (!t || (parent && !parent->activeInHierarchy())) return;
    SyncLanes();
    Vector3 centre = t->position();

    auto active = activeCars();
    for (TrafficCar* c : active)
        if (c->reachedEnd() || Vector3::Distance(c->transform()->position(), centre) > despawnRadius)
            c->gameObject()->SetActive(false);
    active = activeCars();
    // A lowered budget puts the farthest cars away first.
    if (static_cast<int>(active.size()) > amount) {
        // Farthest first, so with 8 active and a budget of 6 the loop below puts away the first
        // two. A negative budget counts as 0.
        std::stable_sort(active.begin(), active.end(), [&](TrafficCar* a, TrafficCar* b) {
            return Vector3::Distance(a->transform()->position(), centre) >
                   Vector3::Distance(b->transform()->position(), centre);
        });
        for (size_t i = 0; i < active.size() - static_cast<size_t>(std::max(0, amount)); ++i)
            active[i]->gameObject()->SetActive(false);
    }

    for (int n = activeCount(); n < amount; ++n) {
        int lane = 0, segment = 0;
        float along = 0;
        // No free spot was found; the missing cars wait for the next check.
        if (!FindSpawnPoint(centre, lane, segment, along)) break;
        TrafficCar* car = TakeCar();
        // Speed must be set before SetLane, which copies it into the car's current speed.
        // Activating the car within the loop makes the next spawn search keep its distance from
        // it.
        car->speed = carSpeed;
        car->wheelsEnabled = true;
        car->SetLane(laneData_[static_cast<size_t>(lane)], segment, along);
        car->gameObject()->SetActive(true);
    }
    maxActive_ = std::max(maxActive_, activeCount());
}

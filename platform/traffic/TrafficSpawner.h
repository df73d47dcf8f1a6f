#pragma once
// Keeps up to `amount` traffic cars driving on the road lanes round a target:
// new cars appear on a lane between `minSpawnDistance` and `spawnRadius` from
// the target (so never right beside it), cars beyond `despawnRadius` or at the
// end of their lane are put away and reused. Cars live under `trafficParent`;
// while that is hidden, traffic stands still and nothing spawns. Random
// choices come from the game's seeded generator.
#include <memory>
#include <string>
#include <vector>

#include "platform/Component.h"
#include "platform/traffic/TrafficLane.h"

class GameObject;
class Transform;
class TrafficCar;

class TrafficSpawner : public Behaviour {
public:
    Ref<Transform> target;
    int amount = 6;
    float minSpawnDistance = 40;
    float spawnRadius = 120;
    float despawnRadius = 150;
    float minCarSpacing = 12;     // between a new car and any other
    float carSpeed = 10;          // metres per second
    float checkInterval = 0.25f;  // seconds of game time between checks
    std::vector<TrafficLane> lanes;
    // Template paths of the cars (Resources); without any, bare cars are made.
    std::vector<std::string> carTemplates;
    // Made under this object at start when not set.
    Ref<GameObject> trafficParent;

    void Start() override;
    void Update() override;
    // One check now: put away far cars, spawn up to the budget.
    void Refresh();

    // Cars driving now (active, driving switched on).
    std::vector<TrafficCar*> activeCars() const;
    int activeCount() const { return static_cast<int>(activeCars().size()); }
    // Cars made so far, driving or put away (not ones taken over by the game).
    int pooledCount() const;
    // The most cars driving at once after any check so far.
    int maxActive() const { return maxActive_; }

private:
    bool Managed(const TrafficCar* car) const;
    void SyncLanes();
    bool FindSpawnPoint(Vector3 centre, int& lane, int& segment, float& along) const;
    TrafficCar* TakeCar();

    std::vector<Ref<TrafficCar>> pool_;
    std::vector<std::shared_ptr<const TrafficLane>> laneData_;
    float timer_ = 0;
    int maxActive_ = 0;
};

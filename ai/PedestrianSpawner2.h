#pragma once
// Sets the traffic budget by the device's memory and switches pedestrian groups
// and mission objects on only near the player.
#include <vector>

#include "platform/Component.h"

class GameObject;
class TrafficSpawner;

class PedestrianSpawner2 : public Behaviour {
public:
    // The last one created.
    static inline Ref<PedestrianSpawner2> instance;
    Ref<TrafficSpawner> trafficSpawner;
    std::vector<Ref<GameObject>> pedestrains;
    // Empty entries are skipped.
    std::vector<Ref<GameObject>> missions;
    // The object whose distance counts.
    Ref<GameObject> player;
    // Activation radius (scene value; 75 on capable devices).
    float _PathSpawnDist = 0;
    // Seconds between the two halves of a check.
    float wait = 0.5f;
    // The running check cycle.
    Coroutine checkCycle;

    void Awake() override;
    void Start() override;

    // Stops a running cycle and starts a new one: pedestrian groups, the wait,
    // mission objects, and again.
    void BeginCheckCycle();
    Routine CheckCycle();
};

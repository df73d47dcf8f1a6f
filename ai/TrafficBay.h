#pragma once
// A roadside bay: asked to, it parks the nearest driving traffic car in the bay
// and hands it back to the traffic when asked again or after a while.
#include "platform/Component.h"

class TrafficCarComponents;
class TrafficSpawner;
class Transform;

class TrafficBay : public Behaviour {
public:
    Ref<TrafficSpawner> trafficSpawner;
    // Where the car stands parked.
    Ref<Transform> bay;
    // Only a car this close is called in (metres).
    float searchRadius = 120;
    // Game seconds a car stays before it goes back (0: until Release).
    float parkedSeconds = 40;

    // Calls in the nearest traffic car (none while one is parked or on its way).
    void ParkNearest();
    // Hands the parked car back to the traffic.
    void Release();
    TrafficCarComponents* car() const;

private:
    Routine ReleaseLater();
    Ref<TrafficCarComponents> car_;
    Coroutine release_;
};

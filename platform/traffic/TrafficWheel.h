#pragma once
// A traffic car's wheel: spins about its local x axis as the car drives,
// while enabled and while the car lets its wheels spin.
#include "platform/Component.h"

class TrafficCar;

class TrafficWheel : public Behaviour {
public:
    float radius = 0.35f;  // metres

    void Start() override;
    void Update() override;

private:
    Ref<TrafficCar> car_;
    float lastOdometer_ = 0;
};

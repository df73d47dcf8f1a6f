#pragma once
// A zone, acting once, that brakes a car to a stop or launches it.
#include "platform/Component.h"

class VehicleController;

class FlyTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;

    // Scene data: a launch zone flies, a slow-down zone brakes.
    void SetFly(bool fly) { isFly = fly; }
    bool IsFly() const { return isFly; }

private:
    bool isFly = false;
    bool _once = false;
    Ref<VehicleController> car;
    float massAtEntry_ = 0;

    Routine BrakeRoutine();
};

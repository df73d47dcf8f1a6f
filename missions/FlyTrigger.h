#pragma once
// A zone, acting once, that brakes a car to a stop or launches it.
#include "platform/Component.h"

class TVX_CarController;

class FlyTrigger : public Behaviour {
public:
    void OnTriggerEnter(Collider& other) override;

private:
    bool isFly = false;
    bool _once = false;
    Ref<TVX_CarController> car;

    Routine BrakeRoutine();
};

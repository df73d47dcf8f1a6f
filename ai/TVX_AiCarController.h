#pragma once
// The game's additions to the package's AI car controller: a timed chase.
#include "platform/Component.h"

class VehicleAIController;

class TVX_AiCarController : public Behaviour {
public:
    // The package AI controller on the same object (mode, chase target).
    Ref<VehicleAIController> controller;

    void Awake() override;

    // Chases for 15 s, then follows the waypoints again. Called again within
    // the 15 s, the chase runs 15 s from the latest call.
    void ChasePlayer();
    Routine resetAitype();

private:
    Coroutine reset_;
};

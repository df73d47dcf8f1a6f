#pragma once
// The game's additions to the package's AI car controller: a timed chase.
#include "platform/Component.h"

class VehicleAIController;

class TVX_AiCarController : public Behaviour {
public:
    // The package AI controller on the same object (mode, chase target).
    Ref<VehicleAIController> controller;

    // Chases for 15 s, then follows the waypoints again.
    void ChasePlayer();
    Routine resetAitype();
};

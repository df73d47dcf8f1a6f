#pragma once
// What the failure triggers do to the player the moment a level is lost: the
// level is marked failed, the warnings and driving buttons go, the car stops.
#include "platform/Object.h"

class VehicleCamera;

void StopPlayerForFailure();

// The package's chase camera, drawn over the gameplay camera in career and the
// arena, pulls back with it (30 further, 15 higher), so the car is seen from
// above the road whichever camera shows.
struct ChaseCameraPullBack {
    Ref<VehicleCamera> camera;
    float distance = 0, height = 0;  // where it was when the pull-back began

    static ChaseCameraPullBack Begin();
    // `t` of the way there, 0..1.
    void Apply(float t) const;
};

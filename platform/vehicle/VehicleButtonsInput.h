#pragma once
// The package's simple driver: copies the on-screen pedals and steering wheel
// into a car's inputs every frame.
#include "platform/Component.h"

class PedalButton;
class SteeringWheel;
class VehicleController;

class VehicleButtonsInput : public Behaviour {
public:
    Ref<PedalButton> gas, brake, left, right, handbrake, boost;
    Ref<SteeringWheel> steeringWheel;  // optional
    Ref<VehicleController> target;

    void Update() override;
};

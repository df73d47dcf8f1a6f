/*
 * Copies the on-screen controls into the target car's inputs once per frame, counting an unset
 * control as zero.
 */
#include "platform/vehicle/VehicleButtonsInput.h"

#include "platform/Math.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleController.h"

namespace {
float Read(const Ref<PedalButton>& b) {
    auto* p = b.get();
    return p ? p->input : 0.0f;
}
}  // namespace

void VehicleButtonsInput::Update() {
    auto* car = target.get();
    if (!car) return;
    car->gasInput = Read(gas);
    car->brakeInput = Read(brake);
    float wheel = 0;
    if (auto* w = steeringWheel.get()) wheel = w->input;
    // Buttons and wheel add up before the clamp: right 1 plus wheel 0.5 gives 1.
    car->steerInput = Mathf::Clamp(Read(right) - Read(left) + wheel, -1.0f, 1.0f);
    car->handbrakeInput = Read(handbrake);
    car->boostInput = Read(boost);
}

/*
 * Turns the propeller about its y axis, scaled by frame time so that the rate does not depend on
 * the frame rate.
 */
#include "effects/EdgePlaneControl.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

namespace {
// A frame of 0.02 seconds turns it by 100 degrees.
constexpr float kPropellerDegreesPerSecond = 5000;
}

void EdgePlaneControl::Update() {
    if (auto* prop = propOn.get())
        prop->transform()->Rotate(Vector3(0, kPropellerDegreesPerSecond * Time::deltaTime, 0));
}

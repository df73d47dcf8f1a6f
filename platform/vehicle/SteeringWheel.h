#pragma once
// An on-screen steering wheel: dragged round by the pointer, it springs back
// to the centre when let go. `input` is -1 (full left) .. 1 (full right).
#include "platform/Component.h"

class SteeringWheel : public Behaviour {
public:
    float input = 0;
    bool pressing = false;
    // Wheel rotation, in degrees, that gives full lock.
    float maximumSteeringAngle = 200;
    // Degrees per second back to the centre when released.
    float returnSpeed = 400;
    // Current wheel rotation in degrees (positive: clockwise, to the right).
    float wheelAngle = 0;

    // Turns the wheel to an angle (scripts and tests); clamped to the lock.
    void SetAngle(float degrees);

    void OnPointerDown() override;
    void OnPointerUp() override;
    void Update() override;
    void OnDisable() override;

private:
    float PointerAngle() const;
    float lastPointerAngle_ = 0;
};

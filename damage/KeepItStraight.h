#pragma once
// Holds an object's world Euler angles (and moves it to layer 14).
#include "platform/Component.h"
#include "platform/Math.h"

class KeepItStraight : public Behaviour {
public:
    // World Euler angles to hold, in degrees.
    Vector3 pos;

    void Start() override;
    void Update() override;
};

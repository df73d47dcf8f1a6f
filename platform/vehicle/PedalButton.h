#pragma once
// An on-screen pedal or button. While pressed (pointer, keyboard or script)
// its analogue `input` rises towards the held value; released, it falls back
// to 0. Drivers read `input`; scripts and keyboard helpers write `pressing`.
#include "platform/Component.h"
#include "platform/Input.h"

// How far a pedal's analogue travel gets in dt: towards `target` at
// `sensitivity` units a second while rising, `releaseSensitivity` while falling.
float PedalTravel(float input, float target, float sensitivity, float releaseSensitivity, float dt);

class PedalButton : public Behaviour {
public:
    bool pressing = false;
    float input = 0;  // 0..1
    // Units of input per second while rising and while falling back.
    float sensitivity = 6;
    float releaseSensitivity = 10;
    // The value `input` approaches while pressing (1 for a finger or key).
    float holdValue = 1;
    // Keys that press this button (KeyCode::None: no key).
    KeyCode key = KeyCode::None;
    KeyCode altKey = KeyCode::None;

    // Hold at an analogue value (0..1) until released; 0 or less releases.
    void Hold(float value);
    void Release();

    void OnPointerDown() override;
    void OnPointerUp() override;
    void Update() override;
    void OnDisable() override;
};

/*
 * Turns presses from pointer, keys or scripts into a held value that Update moves the analogue
 * input towards at a limited rate.
 */
#include "platform/vehicle/PedalButton.h"

#include "platform/Math.h"
#include "platform/Time.h"

float PedalTravel(float input, float target, float sensitivity, float releaseSensitivity, float dt) {
    // At sensitivity 6, a 0.02 s frame adds at most 0.12.
    const float rate = target >= input ? sensitivity : releaseSensitivity;
    return Mathf::MoveTowards(input, target, rate * dt);
}

void PedalButton::Hold(float value) {
    // Written as a negation so that NaN releases too.
    if (!(value > 0)) {
        Release();
        return;
    }
    pressing = true;
    holdValue = Mathf::Clamp01(value);
}

void PedalButton::Release() {
    pressing = false;
    // Back to full, so a script that only sets pressing gets the whole travel.
    holdValue = 1;
}

void PedalButton::OnPointerDown() { Hold(1); }
void PedalButton::OnPointerUp() { Release(); }

void PedalButton::Update() {
    // Edges only, so a held key never fights a script or a finger on the same button.
    for (KeyCode k : {key, altKey}) {
        if (k == KeyCode::None) continue;
        if (Input::GetKeyDown(k)) Hold(1);
        if (Input::GetKeyUp(k)) Release();
    }
    input = PedalTravel(input, pressing ? holdValue : 0.0f, sensitivity, releaseSensitivity, Time::deltaTime);
}

void PedalButton::OnDisable() {
    pressing = false;
    input = 0;
}

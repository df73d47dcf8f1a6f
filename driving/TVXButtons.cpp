/*
 * Maps W, S, A, D and the arrow keys onto four pedal buttons each frame.
 */
#include "driving/TVXButtons.h"

#include "platform/Input.h"
#include "platform/vehicle/PedalButton.h"

namespace {
void Follow(PedalButton* button, KeyCode key, KeyCode alt) {
    if (!button) return;
    // Only key changes write the flag, so a press made by touch is not cleared while the keys are
    // idle.
    if (Input::GetKeyDown(key) || Input::GetKeyDown(alt)) button->pressing = true;
    if (Input::GetKeyUp(key) || Input::GetKeyUp(alt)) button->pressing = false;
}
}  // namespace

void TVXButtons::Update() {
    Follow(raceButton.get(), KeyCode::W, KeyCode::UpArrow);
    Follow(brakeButton.get(), KeyCode::S, KeyCode::DownArrow);
    Follow(leftButton.get(), KeyCode::A, KeyCode::LeftArrow);
    Follow(rightButton.get(), KeyCode::D, KeyCode::RightArrow);
}

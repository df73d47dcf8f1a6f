/*
 * Counts how long the button is held, in game time; releasing it clears the count.
 */
#include "driving/LongClickButton.h"

#include "platform/GameObject.h"
#include "platform/Time.h"

void LongClickButton::OnPointerDown() { pointerDown = true; }
void LongClickButton::OnPointerUp() { Reset(); }

void LongClickButton::Update() {
    if (!pointerDown) return;
    // The hint stays hidden after release, as Reset does not show it again.
    if (auto* hand = handImg.get(); hand && hand->activeSelf()) hand->SetActive(false);
    pointerDownTimer += Time::deltaTime;
}

void LongClickButton::Reset() {
    pointerDown = false;
    isFilled = false;
    pointerDownTimer = 0;
}

#pragma once
// Keys that stand for on-screen buttons on a desktop, as a phone's back
// button and a pad's buttons would: Escape goes back (closes a dialog, leaves
// a screen, pauses in play), P pauses and resumes, and while a panel is up the
// arrows move the focus between its buttons and Return presses the focused
// one. Both front ends and scripts' key lines go through it, so a key press
// and a click take the same path.
#include "platform/Component.h"

class KeyShortcuts : public Behaviour {
public:
    void Update() override;
    // Puts one on a persistent object, once per engine.
    static void Install();
};

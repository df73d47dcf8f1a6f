#pragma once
// Keys that stand for on-screen buttons on a desktop: Escape or P pauses and
// resumes, as a phone's back button would. Both front ends and scripts' key
// lines go through it, so a key press and a click take the same path.
#include "platform/Component.h"

class KeyShortcuts : public Behaviour {
public:
    void Update() override;
    // Puts one on a persistent object, once per engine.
    static void Install();
};

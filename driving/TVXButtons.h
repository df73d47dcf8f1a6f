#pragma once
// Keyboard keys press the on-screen buttons.
#include "platform/Component.h"

class PedalButton;

class TVXButtons : public Behaviour {
public:
    Ref<PedalButton> raceButton;
    Ref<PedalButton> brakeButton;
    Ref<PedalButton> leftButton;
    Ref<PedalButton> rightButton;

    void Update() override;
};

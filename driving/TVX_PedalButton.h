#pragma once
// The game's additions to an on-screen pedal button: the gas pedal widens the
// gameplay camera's view while pressed (unless nitro runs).
#include "platform/Component.h"

class CameraMove;
class PedalButton;
class TVX_MobileButtons;

class TVX_PedalButton : public Behaviour {
public:
    // The package pedal on the same object (input, pressing).
    Ref<PedalButton> button;
    bool Gas_ = false;
    // No behaviour reads it.
    bool break_ = false;
    Ref<TVX_MobileButtons> UIController;
    Ref<CameraMove> Camera;

    void OnPointerDown() override;
    void OnPointerUp() override;
};

#pragma once
// On a panel: asks for an interstitial when switched on.
#include "platform/Component.h"

class Adscaller_PF : public Behaviour {
public:
    // Skip the interstitial the first time ever any such component is switched on
    // (scene data).
    bool SingleSkip = false;

    void OnEnable() override;
};

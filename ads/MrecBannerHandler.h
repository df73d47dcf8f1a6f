#pragma once
// On a panel: the rectangle advert shows shortly after the panel opens and
// goes when it closes.
#include "platform/Component.h"

class MrecBannerHandler : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

private:
    Routine ShowAfterDelay();
};

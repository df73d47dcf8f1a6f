#pragma once
// On a full-screen panel: the bottom banner goes while the panel is up.
#include "platform/Component.h"

class BannerHideShow : public Behaviour {
public:
    // Such panels up at the moment: the banner comes back only when the last one closes.
    static inline int panelsUp = 0;

    void OnEnable() override;
    void OnDisable() override;
};

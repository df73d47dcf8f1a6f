#pragma once
// On a full-screen panel: the bottom banner goes while the panel is up.
#include "platform/Component.h"

class BannerHideShow : public Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;
};

#pragma once
// On the screen a promotion serves: the promotion's controller is enabled
// while the screen shows, so its pop-up rhythm counts the screen's openings.
// The controller itself sits on an object that stays active, so it claims its
// instance with the scene and its award runs wherever the pop-up was opened.
#include <vector>

#include "platform/Component.h"

class PromoScreen : public Behaviour {
public:
    std::vector<Ref<Behaviour>> promotions;

    void OnEnable() override;
    void OnDisable() override;
};

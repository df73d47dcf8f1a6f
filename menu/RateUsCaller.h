#pragma once
// Opens the rate-us panel once per installation.
#include "platform/Component.h"

class GameObject;

class RateUsCaller : public Behaviour {
public:
    Ref<GameObject> RateUsPanel;

    void OnEnable() override;

    void ShowRateUs();
    bool ShouldShowOnCurrentLevel();
};

#pragma once
// A four-page reward panel; page 0 is the overview.
#include <vector>

#include "platform/Component.h"

class GameObject;

class MobileReward : public Behaviour {
public:
    std::vector<Ref<GameObject>> VehiclePanels;

    void OnEnable() override;

    void ShowVehiclePanel(int panel);
    void ToggleThis();
    void Back();
};

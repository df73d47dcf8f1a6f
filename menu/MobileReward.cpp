#include "menu/MobileReward.h"

#include "platform/Log.h"

void MobileReward::OnEnable() { NOT_BUILT(); }

void MobileReward::ShowVehiclePanel(int panel) { NOT_BUILT(); }

void MobileReward::ToggleThis() { NOT_BUILT(); }

void MobileReward::Back() { NOT_BUILT(); }

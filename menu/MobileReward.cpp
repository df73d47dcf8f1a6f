/*
 * Shows one page of a panel at a time and steps back from an inner page to page 0, then out of the
 * panel. Which page is open is read from the page objects themselves, not kept in a field.
 */
#include "menu/MobileReward.h"

#include <algorithm>

#include "core/SoundManager.h"
#include "platform/GameObject.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"

namespace {
constexpr size_t kPages = 4;
}

void MobileReward::OnEnable() { ShowVehiclePanel(0); }

void MobileReward::ShowVehiclePanel(int panel) {
    for (size_t i = 0; i < std::min(kPages, VehiclePanels.size()); ++i) Show(VehiclePanels[i], false);
    if (auto* page = AtRef(VehiclePanels, panel, "rewards panel page")) page->SetActive(true);
}

void MobileReward::ToggleThis() {
    SoundManager::Click();
    gameObject()->SetActive(!gameObject()->activeInHierarchy());
}

void MobileReward::Back() {
    SoundManager::Click();
    const size_t pages = std::min(kPages, VehiclePanels.size());
    bool inner = false;
    // Page 0 does not count as inner, so Back from it closes the panel.
    for (size_t i = 1; i < pages; ++i)
        if (auto* page = VehiclePanels[i].get(); page && page->activeSelf()) inner = true;
    if (!inner) {
        gameObject()->SetActive(false);
        return;
    }
    for (size_t i = 1; i < pages; ++i) Show(VehiclePanels[i], false);
    if (!VehiclePanels.empty()) Show(VehiclePanels[0], true);
}

/*
 * Fills the offer's reward texts when the panel is enabled and shows the sub-panel for the mission
 * type it is given. ActivatePanel does not hide a sub-panel left from an earlier offer, so
 * DeActivatePanel has to run between two offers of different types. While the panel is enabled,
 * Update keeps the race's start button and its note in step with whether the player has a car.
 */
#include "missions/MissionTriggerPanel.h"

#include <string>

#include "core/CurrencyManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/LevelManager.h"
#include "missions/CheckPointLevel.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {
void ShowAmount(const Ref<Text>& t, long long amount) { SetText(t, CurrencyManager::GetSuffix(amount)); }

// The stored index when it fits the table, else entry 0 with a log line.
template <class T>
const T* Entry(const std::vector<T>& table, int index, const char* what) {
    // Null stands for an empty table; the callers then leave their texts as they were.
    if (table.empty()) return nullptr;
    // In a table of 10 entries, a stored 12 or -1 is logged and gives entry 0, so an out-of-range
    // save still shows an offer.
    if (index < 0 || index >= static_cast<int>(table.size())) {
        Debug::LogWarning(std::string(what) + " " + std::to_string(index) + " is past the " +
                          std::to_string(table.size()) + " entries; the offer shows entry 0");
        index = 0;
    }
    return &table[static_cast<size_t>(index)];
}

}  // namespace

void MissionTriggerPanel::OnEnable() {
    // In the arena the panel keeps whatever it showed.
    if (PrefsManager::GetGameMode() == PrefsManager::ArenaMode) return;
    if (auto* gm = GameManager::instance.get()) {
        // Challenge and demolition read the same levelsData table, each with its own stored index.
        if (const LevelData* challenge = Entry(gm->levelsData, PrefsManager::OWCareerUnlockedLevel(),
                                               "the open-world challenge level")) {
            ShowAmount(ChallengeRewardCoins, challenge->goldReward);
            ShowAmount(ChallengeRewardGems, challenge->gemReward);
        }
        if (const LevelData* demolish = Entry(gm->levelsData, PrefsManager::OWDemolitionUnlockLevel(),
                                              "the open-world demolition level")) {
            ShowAmount(DemolishRewardCoins, demolish->goldReward);
            ShowAmount(DemolishRewardGems, demolish->gemReward);
        }
    }
    // A valid index can still hold an empty reference, hence the further null test on the race
    // itself.
    if (auto* lm = LevelManager::instance.get())
        if (const Ref<CheckPointLevel>* race =
                Entry(lm->CheckPointMissions, PrefsManager::CPMissionUnlock_(), "checkpoint race"))
            if (auto* level = race->get()) {
                ShowAmount(CheckPointRewardCoins, level->RewardCoins);
                ShowAmount(CheckPointRewardGems, level->RewardGems);
            }
    // Sets the button and note right as the panel is enabled, without waiting for the first
    // Update.
    ShowRaceStart();
}

void MissionTriggerPanel::Update() { ShowRaceStart(); }

void MissionTriggerPanel::ShowRaceStart() {
    const bool driving = ActivePlayerCar() != nullptr;
    // Button and note are opposites, so exactly one should be on. Comparing with activeSelf first
    // limits SetActive to real changes, as this runs every frame.
    if (auto* b = CheckPointStartButton.get(); b && b->activeSelf() != driving) b->SetActive(driving);
    if (auto* n = CheckPointNeedsCar.get(); n && n->activeSelf() == driving) n->SetActive(!driving);
}

void MissionTriggerPanel::ActivatePanel(MissionType Mission) {
    gameObject()->SetActive(true);
    switch (Mission) {
        case MissionType::Collectable:
            Show(FreeCoinspanel, true);
            break;
        case MissionType::Demolish:
            Show(DemolishModepanel, true);
            break;
        case MissionType::Challenege:
            Show(ChallenegeModePanel, true);
            break;
        case MissionType::Parking:
            Show(ParkingModePanel, true);
            break;
        case MissionType::CheckPoint:
            Show(CheckPointModePanel, true);
            break;
        case MissionType::City:
            Show(Citypanel, true);
            break;
        case MissionType::Arena:
            Show(Arenapanel, true);
            break;
        case MissionType::Hunting:
            Show(Huntingpanel, true);
            break;
        // These two have no sub-panel, though the panel object itself has already been switched on
        // above.
        case MissionType::Non:
        case MissionType::Container:
            break;
    }
}

void MissionTriggerPanel::DeActivatePanel() {
    // A newly added sub-panel has to join this list too, or it would stay on and appear beside the
    // next offer.
    for (auto* sub : {&FreeCoinspanel, &DemolishModepanel, &ChallenegeModePanel, &ParkingModePanel,
                      &CheckPointModePanel, &Citypanel, &Arenapanel, &Huntingpanel})
        Show(*sub, false);
    gameObject()->SetActive(false);
}

/*
 * Shows the level list of the saved game mode and scrolls it according to progress. The mode must
 * be saved before this screen is enabled, because OnEnable reads it once to choose the list and
 * title. Picking a level saves it and moves the menu on to car selection.
 */
#include "menu/LevelSelectionManager.h"

#include "ads/Data.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "menu/MainMenuManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { LevelSelectionManager::instance.reset(); });
}  // namespace

namespace {
// Gives the list's scroll position, stepping up the factor as progress grows: level 4 stays at 0,
// level 9 gives 0.18 and level 10 gives 0.25.
float CareerScroll(int unlocked) {
    if (unlocked < 5) return 0;
    if (unlocked <= 9) return unlocked * 0.02f;
    if (unlocked <= 14) return unlocked * 0.025f;
    return unlocked * 0.03f;
}

float DemolitionScroll(int unlocked) {
    if (unlocked < 5) return 0;
    if (unlocked <= 10) return unlocked * 0.04f;
    return unlocked * 0.008f;
}
}  // namespace

void LevelSelectionManager::Awake() { instance = this; }

void LevelSelectionManager::OnEnable() {
    // Both lists are hidden first, so a mode without a list shows neither.
    Show(scrollView, false);
    Show(scrollView2, false);
    const std::string mode = PrefsManager::GetGameMode();
    if (mode == PrefsManager::CareerMode) {
        Show(scrollView, true);
        Show(careerText, true);
        Show(demolitionText, false);
        Show(hillClimbText, false);
        if (auto* s = scrollView.get())
            s->horizontalNormalizedPosition = CareerScroll(PrefsManager::CareerUnlockedLevel());
    } else if (mode == PrefsManager::DemolitionMode) {
        Show(scrollView2, true);
        Show(demolitionText, true);
        Show(careerText, false);
        Show(hillClimbText, false);
        if (auto* s = scrollView2.get())
            s->horizontalNormalizedPosition = DemolitionScroll(PrefsManager::DemolitionUnlockLevel());
    }
}

void LevelSelectionManager::SelectLevel(int index) {
    SoundManager::Click();
    // Saved levels count from 0: button 3 is stored as 2.
    PrefsManager::SetCurrentLevel(index - 1);
    if (auto* menu = MainMenuManager::instance.get()) {
        Show(menu->levelSelectionPanel, false);
        Show(menu->carSelectionPanel, true);
    }
}

void LevelSelectionManager::WatchVideoToSkipLevel() { Data::AdType = 12; }

void LevelSelectionManager::UnlockAllLevels() {}

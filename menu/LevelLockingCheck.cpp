/*
 * Fills a level button's captions once at Start, and sets its look whenever it is enabled by
 * comparing ID with the unlocked level saved for the current mode. Modes other than career and
 * demolition leave the look untouched.
 */
#include "menu/LevelLockingCheck.h"

#include <string>

#include "ads/Data.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "menu/LevelSelectionManager.h"
#include "platform/GameObject.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"

void LevelLockingCheck::Start() {
    SetText(levelNumText, std::to_string(ID));
    auto* gm = GameManager::instance.get();
    if (!gm) return;
    // ID counts from 1 and the list from 0, so level 1 reads entry 0. A level without data keeps
    // its reward captions.
    if (const LevelData* d = At(gm->levelsData, ID - 1, "level reward of a level button")) {
        SetText(goldRewardText, std::to_string(d->goldReward));
        SetText(gemRewardText, std::to_string(d->gemReward));
    }
}

void LevelLockingCheck::OnEnable() { Refresh(); }

void LevelLockingCheck::Refresh() {
    const std::string mode = PrefsManager::GetGameMode();
    int unlocked = 0;
    if (mode == PrefsManager::CareerMode)
        unlocked = PrefsManager::CareerUnlockedLevel();
    else if (mode == PrefsManager::DemolitionMode)
        unlocked = PrefsManager::DemolitionUnlockLevel();
    else
        return;
    // Reached levels are opened here; no branch locks a button again.
    if (unlocked >= ID) {
        Show(stars, true);
        Show(lockImage, false);
        Show(tryBtn, false);
        if (auto* b = gameObject()->GetComponent<Button>()) {
            b->interactable = true;
            b->enabled = true;
        }
    }
    if (unlocked == ID) {
        // The newest open level.
        Show(stars, false);
        Show(hoverImage, true);
    }
    if (unlocked == ID - 1) Show(tryBtn, false);
}

void LevelLockingCheck::TempUnlock() {
    if (auto* levels = LevelSelectionManager::instance.get()) levels->tempLevelNo = ID;
    Data::AdType = 11;
}

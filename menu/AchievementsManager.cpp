/*
 * Keeps the stored state of each achievement up to date and shows it as a button or a claimed
 * mark. Awake first turns locked entries claimable from the saved progress, so that Start draws
 * the buttons from current states; check repeats both steps in that order. Claiming stores the
 * final state, which later passes leave alone because only a locked entry can be opened.
 */
#include "menu/AchievementsManager.h"

#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"

namespace {
constexpr int kLocked = 0;
constexpr int kClaimable = 1;
constexpr int kClaimed = 2;

// A locked achievement becomes claimable; any other state stays.
void Open(int i) {
    if (PrefsManager::AchievementState(i) == kLocked) PrefsManager::SetAchievementState(i, kClaimable);
}
}  // namespace

void AchievementsManager::Awake() { checkStatus(); }

void AchievementsManager::Start() { checkAchievements(); }

void AchievementsManager::checkStatus() {
    x = PrefsManager::TotalMission();
    if (PrefsManager::MissionPresidentExcort() == 1 && PrefsManager::MissionCarChase() == 1) Open(1);
    // A total of 1 opens only entry 2, while a total of 3 opens entries 0 and 2.
    if (x > 0) {
        if (x == 5) Open(3);
        if (x > 2) Open(0);
        Open(2);
    }
    if (PrefsManager::TotalCoins() > 5000) Open(4);
    // Car 2 owned, read from the one store every screen grants into.
    if (PrefsManager::GetPlayerState(2) == 1) Open(5);
}

void AchievementsManager::checkAchievements() {
    for (size_t i = 0; i < claimed.size(); ++i) {
        const int index = static_cast<int>(i);
        Button* button = AtRef(achievementsButton, index, "achievement button");
        switch (PrefsManager::AchievementState(index)) {
            case kClaimed:
                Show(button, false);
                Show(claimed[i], true);
                break;
            case kClaimable:
            case kLocked:
                Show(button, true);
                // A locked entry keeps its button visible but not pressable.
                if (button) button->interactable = PrefsManager::AchievementState(index) == kClaimable;
                Show(claimed[i], false);
                break;
            // An unknown stored value leaves the button and the mark as they are.
            default:
                break;
        }
    }
}

void AchievementsManager::achievementClaimed(int index) {
    PrefsManager::SetAchievementState(index, kClaimed);
    Show(AtRef(achievementsButton, index, "achievement button"), false);
    Show(AtRef(claimed, index, "achievement claimed mark"), true);
}

void AchievementsManager::check() {
    checkStatus();
    checkAchievements();
}

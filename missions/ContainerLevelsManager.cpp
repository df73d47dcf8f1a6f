/*
 * Offers one container level, with the first car the player lacks as its prize, and pays that
 * prize out. SetLevels picks the stored level and parks a display copy of the car. LevelComplete
 * marks the win and stores the next level; OnClaimedReward then grants the car, and ClaimReward
 * restarts the scene after a delay. Winning must come before claiming, and rewardCarIndex, chosen
 * at the start, names the car that is granted.
 */
#include "missions/ContainerLevelsManager.h"

#include <string>

#include "core/PrefsManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/ContainerLevel.h"
#include "missions/DoorTrigger.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/SafeIndex.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"

namespace {
constexpr int kLastPrizeCar = 20;
constexpr int kPrizeCoins = 250;
constexpr int kPrizeGems = 120;
constexpr float kClaimRestartDelay = 2;
}  // namespace

void ContainerLevelsManager::Start() { SetLevels(); }

void ContainerLevelsManager::SetLevels() {
    if (Levels.empty()) {
        Debug::LogWarning("ContainerLevelsManager: no container levels in this scene; none is offered");
        return;
    }
    int index = PrefsManager::ContainerLevels();
    // Checked before use, since a stored number can outlast a change in the list's length; the
    // corrected 0 is saved so the next start finds it valid.
    if (index < 0 || index >= static_cast<int>(Levels.size())) {
        Debug::LogWarning("ContainerLevelsManager: stored container level " + std::to_string(index) +
                          " is past the " + std::to_string(Levels.size()) + " levels; level 0 is offered");
        index = 0;
        PrefsManager::SetContainerLevels(index);
    }
    // Car 0 is every player's own, whatever its key says.
    int prize = -1;
    // The lowest unowned number is taken: with 1 and 2 owned and 3 not, the prize is 3.
    for (int p = 1; p <= kLastPrizeCar; ++p)
        if (PrefsManager::GetPlayerState(p) != 1) {
            prize = p;
            break;
        }
    if (prize < 0) {
        Debug::Log("ContainerLevelsManager: every car is owned; no container level is offered");
        return;
    }
    ContainerLevel* level = Levels[static_cast<size_t>(index)].get();
    if (!level) {
        Debug::LogWarning("ContainerLevelsManager: container level " + std::to_string(index) + " is gone");
        return;
    }
    SetText(level->LevelNumber, "LEVEL " + std::to_string(index + 1));
    level->gameObject()->SetActive(true);
    CurrentLevel = level;
    rewardCarIndex = prize;
    // The level hands this number to the reward panel, while the manager keeps its own copy for
    // the grant.
    level->RewardedCarIndex = prize;

    auto* lm = LevelManager::instance.get();
    GameObject* model = lm ? AtRef(lm->PlayerCarModels, prize, "LevelManager.PlayerCarModels") : nullptr;
    Transform* spot = level->RewardedCar.get();
    // The level is already active by now, so only the model on show is left out.
    if (!model || !spot) {
        if (!spot)
            Debug::LogWarning("ContainerLevelsManager: the level has no prize spot; no prize car parked");
        return;
    }
    // A prize on show, not a car to take: its door zone goes before it wakes.
    BuildScope scope;
    GameObject* copy = Instantiate(model, spot);
    copy->transform()->SetLocalPosition(Vector3::zero());
    copy->SetActive(true);
    for (auto* door : copy->GetComponentsInChildren<DoorTrigger>(true)) door->gameObject()->SetActive(false);
    Car = copy;
}

void ContainerLevelsManager::LevelComplete() {
    // A second win report would otherwise move the stored level on twice.
    if (ContainerLevelCompleteCheck) return;
    ContainerLevelCompleteCheck = true;
    if (auto* lm = LevelManager::instance.get()) lm->ConterMissionStatus = true;
    // Of 4 levels, 2 leads to 3 and 3 wraps to 0.
    int next = PrefsManager::ContainerLevels() + 1;
    if (next > static_cast<int>(Levels.size()) - 1) next = 0;
    PrefsManager::SetContainerLevels(next);
}

void ContainerLevelsManager::OnClaimedReward() {
    // One prize per won level, however often the claim is pressed.
    if (!ContainerLevelCompleteCheck) {
        Debug::LogWarning("ContainerLevelsManager: a prize claimed with no level won; nothing is granted");
        return;
    }
    if (prizeClaimed_) {
        Debug::Log("ContainerLevelsManager: the prize was claimed already");
        return;
    }
    // Raised before the grant, so a repeated press cannot pay again.
    prizeClaimed_ = true;
    Prefs::SetInt(PrefsManager::PlayerKey(rewardCarIndex), 1);
    PrefsManager::SetSelectedPlayer(rewardCarIndex);
    PrefsManager::SetFromOpenWorld(0);
    if (auto* ui = UiManager::instance.get()) ui->OpenWorldMissionComplete(kPrizeCoins, kPrizeGems);
}

Routine ContainerLevelsManager::ClaimReward() {
    co_await wait_seconds(kClaimRestartDelay);
    if (auto* ui = UiManager::instance.get()) ui->RestartScene();
}

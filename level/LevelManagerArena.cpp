/*
 * Sets up an arena round: it picks a random spawn point, creates the selected car there, shows the
 * arena environment and hands the car to the gameplay manager. The checks that can fail come
 * before the environment is switched on, so a failed build returns without showing it. The car is
 * released from kinematic at once, while setDriveCar follows half a second later.
 */
#include "level/LevelManager.h"

#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManagerParts.h"
#include "level/LevelProperties.h"
#include "level/UiManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"

using namespace level_manager;

// LevelManager in the arena: the player's car at a random spawn point.

void LevelManager::BuildArena() {
    auto* ui = Ui();
    auto* arena = ArenaEnv.get();
    if (!arena) {
        Debug::LogError("the arena scene has no arena environment; nothing built");
        return;
    }
    if (arena->SpawnPoints.empty()) {
        Debug::LogError("the arena has no spawn points; no car");
        return;
    }
    const int selected = CarForThisScene();
    // The empty list was turned away above; without that check the range would be 0 to 0 and no
    // index would fit.
    const int pick = Random::Range(0, static_cast<int>(arena->SpawnPoints.size()));
    Transform* spawn = AtRef(arena->SpawnPoints, pick, "ArenaEnv.SpawnPoints");
    if (!spawn) return;
    if (!CreateCar(selected, spawn->position(), spawn->rotation())) return;
    arena->gameObject()->SetActive(true);
    auto* tvx = TvxOf(CurrentPlayer.get());
    if (auto* m = Manager()) m->SetPlayerSettings(tvx, false, true);
    SetKinematic(tvx, false);
    Invoke("setDriveCar", 0.5f);
    PlayerIsInCar = true;
    if (ui) {
        ui->EnableMiniMap();
        Show(ui->DistanceBar, true);
        Show(ui->MobileButton, true);
        ui->ModeEvent(PrefsManager::ArenaMode, ProgressionStatus::Start, "Start", 0);
    }
}

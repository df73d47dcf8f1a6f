/*
 * Keeps one manager alive across scene loads, along with the settings shared as statics. The first
 * instance to wake claims the place, and its Start lowers the quality on devices with little
 * memory.
 */
#include "core/GameManager.h"

#include "core/PrefsManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"

namespace {
const StaticReset kStatics([] { GameManager::ResetStatics(); });
}  // namespace

// These values repeat the initialisers in the class, so a changed default must be changed in both
// places.
void GameManager::ResetStatics() {
    instance.reset();
    Gameplay = "Gameplay";
    Menu = "Menu";
    Arena = "Arena";
    reminderInterval = 90;
    AutoAcceptMission = false;
    RespawnWithoutFail = true;
    TestArenaMode = true;
    MissionReminder = true;
    UnlockMode = 0;
    RateUsTime = 0;
}

void GameManager::Awake() {
    // A later copy, such as one from a reloaded scene, destroys its whole object and leaves the
    // first in charge.
    if (instance.get()) {
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    DontDestroyOnLoad(gameObject());
}

void GameManager::Start() { SetQualityForLowEndDevices(); }

void GameManager::SetQualityForLowEndDevices() {
    if (SystemInfo::systemMemorySize >= 3072) return;
    PrefsManager::SetGameQuality(0);
    // Reads back the setting stored just above, so the order matters.
    QualitySettings::SetQualityLevel(PrefsManager::GameQuality());
    LowMemoryDevice = true;
}

void GameManager::LoadScene(const std::string& SceneName) { SceneManager::LoadSceneAsync(SceneName); }

void GameManager::CreateLevelsData() {
    // An existing table keeps its length, but its rewards are overwritten. With the default 30
    // entries the last pays 150000 coins and 150 gems.
    if (levelsData.empty()) levelsData.resize(30);
    for (size_t k = 0; k < levelsData.size(); ++k) {
        int n = static_cast<int>(k) + 1;
        levelsData[k].goldReward = 5000 * n;
        levelsData[k].gemReward = 5 * n;
    }
}

void GameManager::unlockallcars() {
    for (int i = 0; i <= 19; ++i) PrefsManager::SetPlayerState(i);
}

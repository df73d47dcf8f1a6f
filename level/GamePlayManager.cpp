#include "level/GamePlayManager.h"

#include "platform/Log.h"

void GamePlayManager::Awake() { NOT_BUILT(); }

void GamePlayManager::Start() { NOT_BUILT(); }

void GamePlayManager::SetPlayerSettings(TVX_CarController* CurrentCar, bool customAngle, bool EnableTvxCam) {
    NOT_BUILT();
}

void GamePlayManager::SetPlayerSettingsForDemolish(TVX_CarController* CurrentCar) { NOT_BUILT(); }

void GamePlayManager::SetCarForDrive(TVX_CarController* newCar) { NOT_BUILT(); }

void GamePlayManager::UnloadUnusedAssetsPeriodically() { NOT_BUILT(); }

bool GamePlayManager::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

Routine GamePlayManager::EnableCarDamage(Ref<TVX_CarController> car) {
    NOT_BUILT();
    co_return;
}

Routine GamePlayManager::UnloadAssets() {
    NOT_BUILT();
    co_return;
}

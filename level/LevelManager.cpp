#include "level/LevelManager.h"

#include "platform/Log.h"

void LevelManager::Awake() { NOT_BUILT(); }

void LevelManager::OnEnable() { NOT_BUILT(); }

void LevelManager::SpawnCar(Transform* spawnPoint) { NOT_BUILT(); }

void LevelManager::SpawnTruck(Transform* spawnPoint) { NOT_BUILT(); }

void LevelManager::InstantiateaSingleCar(int num, Transform* instiateTransform) { NOT_BUILT(); }

void LevelManager::setDriveCar() { NOT_BUILT(); }

void LevelManager::SkipIntro() { NOT_BUILT(); }

void LevelManager::ActivateUi() { NOT_BUILT(); }

void LevelManager::changeControlles(bool CarControlles) { NOT_BUILT(); }

void LevelManager::CarControls(bool status) { NOT_BUILT(); }

void LevelManager::DetectingPlayer(DoorTrigger* Car) { NOT_BUILT(); }

void LevelManager::DriveCar(bool FromMobile) { NOT_BUILT(); }

void LevelManager::ChangeCarInMob(int carIndex) { NOT_BUILT(); }

void LevelManager::RewardCarChange() { NOT_BUILT(); }

void LevelManager::CanChangeCarDelay() { NOT_BUILT(); }

void LevelManager::ExitCar() { NOT_BUILT(); }

void LevelManager::DisableCurrentCar(bool fromCar) { NOT_BUILT(); }

void LevelManager::saveOpenWorldData() { NOT_BUILT(); }

int LevelManager::getActiveCarIndex() {
    NOT_BUILT();
    return 0;
}

void LevelManager::instantiateaOpenWorldCars() { NOT_BUILT(); }

void LevelManager::InstantiateCar() { NOT_BUILT(); }

void LevelManager::StartCheckPointMission(int level) { NOT_BUILT(); }

void LevelManager::StartOWMission(TVX_CarController* SelectedCar) { NOT_BUILT(); }

void LevelManager::ContinueOpenWorld() { NOT_BUILT(); }

bool LevelManager::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

/*
 * Builds a course from a template and puts the player's car on it. BuildLevel has to succeed
 * first, because CreateLevelCar finds the spawn point through the level it stored. From there the
 * selected car number decides between the truck path and the car path. In demolition mode the
 * monster truck and the tank are replaced by small substitutes made from their own templates.
 */
#include "level/LevelManager.h"

#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManagerParts.h"
#include "level/LevelProperties.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"

using namespace level_manager;

// LevelManager in career and demolition courses: the course built from its
// template and the player's car at its spawn point.

bool LevelManager::BuildLevel(const std::string& path, Transform* parent) {
    const Template* t = Resources::Load(path);
    if (!t) return false;  // Load named the path in the log
    GameObject* level = Instantiate(t, parent);
    Level = level;
    LevelPath = path;
    return true;
}

// A missing level, a level without LevelProperties and an unset spawn point all end in the same
// logged error.
void LevelManager::CreateLevelCar() {
    auto* level = Level.get();
    auto* props = level ? level->GetComponent<LevelProperties>() : nullptr;
    Transform* spawn = props ? props->spawnPoint.get() : nullptr;
    if (!spawn) {
        Debug::LogError("level " + LevelPath + " has no spawn point; no car");
        return;
    }
    CarForThisScene();
    if (PrefsManager::SelectedPlayer() == kMonsterTruck)
        SpawnTruck(spawn);
    else
        SpawnCar(spawn);
    // Both spawn paths can return without a car, so driving starts only when one was really set.
    if (CurrentPlayer.get()) setDriveCar();
}

void LevelManager::SpawnSubstitute(const Template* tmpl, Transform* spawnPoint) {
    if (!tmpl) {
        Debug::LogError("the small substitute of car " + std::to_string(PrefsManager::SelectedPlayer()) +
                        " is not set; no car");
        return;
    }
    // The one-unit lift goes to the car alone; the spawn point itself stays where it is.
    GameObject* car = Instantiate(tmpl, spawnPoint->position() + Vector3(0, 1, 0), spawnPoint->rotation());
    currentSpawnedCar = car;
    CurrentPlayer = car;
    if (auto* m = Manager()) m->SetPlayerSettings(TvxOf(car), false, true);
}

void LevelManager::RaiseSpawnPoint(Transform* spawnPoint, float height) {
    // Once per scene: a second car of the same scene stands where the first did.
    if (spawnPointRaised_) return;
    spawnPointRaised_ = true;
    spawnPoint->SetPosition(spawnPoint->position() + Vector3(0, height, 0));
}

void LevelManager::SpawnCar(Transform* spawnPoint) {
    if (!spawnPoint) return;
    const bool demolition = IsMode(PrefsManager::DemolitionMode);
    if (demolition && PrefsManager::SelectedPlayer() == kTank) {
        SpawnSubstitute(TankSmallTemplate, spawnPoint);
        return;
    }
    // The point is moved before the car is created because InstantiateaSingleCar receives the
    // point, not a position. A point at height 5 goes to 6 in demolition and to 7 elsewhere.
    RaiseSpawnPoint(spawnPoint, demolition ? 1.0f : 2.0f);
    InstantiateaSingleCar(PrefsManager::SelectedPlayer(), spawnPoint);
    currentSpawnedCar = CurrentPlayer;
    if (auto* m = Manager())
        if (auto* car = TvxOf(CurrentPlayer.get())) m->SetPlayerSettings(car, false, true);
}

void LevelManager::SpawnTruck(Transform* spawnPoint) {
    if (!spawnPoint) return;
    if (IsMode(PrefsManager::DemolitionMode)) {
        SpawnSubstitute(MonsterTruckSmallTemplate, spawnPoint);
        return;
    }
    RaiseSpawnPoint(spawnPoint, 2.0f);
    InstantiateaSingleCar(PrefsManager::SelectedPlayer(), spawnPoint);
    currentSpawnedCar = CurrentPlayer;
    if (auto* m = Manager())
        if (auto* car = TvxOf(CurrentPlayer.get())) m->SetPlayerSettings(car, false, true);
}

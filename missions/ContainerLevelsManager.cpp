#include "missions/ContainerLevelsManager.h"

#include "platform/Log.h"

void ContainerLevelsManager::Start() { NOT_BUILT(); }

void ContainerLevelsManager::SetLevels() { NOT_BUILT(); }

void ContainerLevelsManager::LevelComplete() { NOT_BUILT(); }

void ContainerLevelsManager::OnClaimedReward() { NOT_BUILT(); }

Routine ContainerLevelsManager::ClaimReward() {
    NOT_BUILT();
    co_return;
}

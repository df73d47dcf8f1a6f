#include "menu/LevelSelectionManager.h"

#include "platform/Log.h"

void LevelSelectionManager::Awake() { NOT_BUILT(); }

void LevelSelectionManager::OnEnable() { NOT_BUILT(); }

void LevelSelectionManager::SelectLevel(int index) { NOT_BUILT(); }

void LevelSelectionManager::WatchVideoToSkipLevel() { NOT_BUILT(); }

void LevelSelectionManager::UnlockAllLevels() { NOT_BUILT(); }

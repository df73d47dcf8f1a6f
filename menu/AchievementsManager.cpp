#include "menu/AchievementsManager.h"

#include "platform/Log.h"

void AchievementsManager::Awake() { NOT_BUILT(); }

void AchievementsManager::Start() { NOT_BUILT(); }

void AchievementsManager::checkStatus() { NOT_BUILT(); }

void AchievementsManager::checkAchievements() { NOT_BUILT(); }

void AchievementsManager::achievementClaimed(int index) { NOT_BUILT(); }

void AchievementsManager::check() { NOT_BUILT(); }

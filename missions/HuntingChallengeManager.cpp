#include "missions/HuntingChallengeManager.h"

#include "platform/Log.h"

void HuntingChallengeManager::GenerateHuntingLevel(int Level) { NOT_BUILT(); }

void HuntingChallengeManager::AddScore() { NOT_BUILT(); }

void HuntingChallengeManager::DeductScore() { NOT_BUILT(); }

void HuntingChallengeManager::ActivateArea(int AreaIndex) { NOT_BUILT(); }

std::vector<Ref<GameObject>> HuntingChallengeManager::SelectRandomObjects(
    const std::vector<Ref<GameObject>>& list, int amount) {
    NOT_BUILT();
    return {};
}

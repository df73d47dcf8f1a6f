/*
 * Clears the level-play singletons, the car-updated event and the intro flag, so that none of them
 * carries state from one run of play into the next.
 */
#include "level/LevelStatics.h"

#include "level/GamePlayManager.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/PropHandler.h"
#include "level/UiManager.h"

void ResetLevelStatics() {
    LevelManager::instance.reset();
    LevelManager::CarUpdatedEvent = {};
    GamePlayManager::Instance.reset();
    UiManager::Instance.reset();
    UiManager::instance.reset();
    UiManager::dontShowIntro = false;
    LevelCompleteScript::instance.reset();
    PropHandler::Instance.reset();
}

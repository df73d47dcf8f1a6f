/*
 * Stores the mode, level and car before asking for the scene, so they are set when it loads, then
 * runs two frames.
 */
#include "tests/support/PlayEntry.h"

#include "core/PrefsManager.h"
#include "platform/Scene.h"
#include "tests/support/TestContext.h"

void EnterPlay(TestContext& ctx, const std::string& mode, const std::string& scene, int level, int car) {
    PrefsManager::SetGameMode(mode);
    PrefsManager::SetCurrentLevel(level);
    PrefsManager::SetSelectedPlayer(car);
    PrefsManager::SetFromOpenWorld(0);
    SceneManager::LoadSceneAsync(scene);
    ctx.Frames(2);
}

/*
 * Puts a test into a running drive: the choices go into the store first, then the scene is
 * requested and frames are run so the load can take effect.
 */
#include "tests/support/PlayScenes.h"

#include "content/Content.h"
#include "core/PrefsManager.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/TestContext.h"

void PrepareContent() {
    RegisterContent();
    VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
}

void EnterPlay(TestContext& ctx, const std::string& mode, int level) {
    PrefsManager::SetGameMode(mode);
    PrefsManager::SetCurrentLevel(level);
    PrefsManager::SetSelectedPlayer(0);
    PrefsManager::SetFromOpenWorld(0);
    SceneManager::LoadSceneAsync(mode == PrefsManager::ArenaMode ? "Arena" : "Gameplay");
    ctx.Frames(3);
    // With no such button in the scene, the drive simply goes on.
    if (Button* skip = FindButton("SkipIntro")) skip->Press();
    ctx.Seconds(1);
}

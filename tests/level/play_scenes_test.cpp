// The real play scenes as a player enters them.
#include "content/Content.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "tests/support/TestContext.h"

// Loads the arena through the scene manager and samples its start blank twice, half a second in
// and two seconds later, so a blank that lifts too early fails as surely as one that never lifts.
TEST_F(EngineTest, TheArenaOpensBehindABlankScreenThatLifts) {
    RegisterContent();
    PrefsManager::SetGameMode(PrefsManager::ArenaMode);
    SceneManager::LoadSceneAsync("Arena");
    ctx.Seconds(0.5f);
    auto* ui = UiManager::instance.get();
    ASSERT_TRUE(ui);
    GameObject* blank = ui->StartBlankScreen.get();
    ASSERT_TRUE(blank);
    EXPECT_TRUE(blank->activeSelf()) << "the cars are still being placed";
    ctx.Seconds(2);
    EXPECT_FALSE(blank->activeSelf()) << "a blank screen that stays hides the whole arena";
}

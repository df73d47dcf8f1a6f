// Every way out of a level through the real play scene's loading screen lands
// on its scene 5.6 s later, however slow the game was running when it began.
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "tests/support/TestContext.h"

namespace {
class LoadingRoutes : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        SceneManager::sceneLoaded.AddListener([this](const Scene& s) {
            loads.push_back(s.name());
            loadTimes.push_back(Time::realtimeSinceStartup);
        });
    }

    UiManager* PlayCareer() {
        PrefsManager::SetGameMode(PrefsManager::CareerMode);
        PrefsManager::SetCurrentLevel(0);
        PrefsManager::SetSelectedPlayer(0);
        PrefsManager::SetFromOpenWorld(0);
        SceneManager::LoadSceneAsync("Gameplay");
        ctx.Frames(2);
        loads.clear();
        loadTimes.clear();
        return UiManager::instance.get();
    }

    // The button of that name under the panel, as a player would press it.
    static Button* ButtonIn(const Ref<GameObject>& panel, const std::string& name) {
        GameObject* p = panel.get();
        if (!p) return nullptr;
        for (Button* b : p->GetComponentsInChildren<Button>(true))
            if (b->gameObject()->name == name) return b;
        return nullptr;
    }

    std::vector<std::string> loads;
    std::vector<float> loadTimes;
};

TEST_F(LoadingRoutes, PausedFailedOrSlowedTheLoadingScreenStillLoadsAfterFivePointSixSeconds) {
    enum class Panel { Pause, Fail, Win };
    const struct {
        const char* route;
        Panel panel;
        const char* button;
        float timeScale;  // what the game runs at when the button is pressed
        const char* scene;
        float seconds;  // real time from the press to the load
    } kRoutes[] = {
        {"pause, then home", Panel::Pause, "Home", 0, "Menu", 5.6f},
        {"failed, then home", Panel::Fail, "Home", 1, "Menu", 5.6f},
        {"won in the 0.6 slow motion, then next", Panel::Win, "Next", 0.6f, "Gameplay", 5.6f},
        {"won in the 0.45 slow motion, then home", Panel::Win, "Home", 0.45f, "Menu", 5.6f},
        // A restart reloads at once, loading screen or not.
        {"pause, then restart", Panel::Pause, "Restart", 0, "Gameplay", 0},
    };
    for (const auto& r : kRoutes) {
        SCOPED_TRACE(r.route);
        UiManager* ui = PlayCareer();
        ASSERT_NE(ui, nullptr);
        Ref<GameObject> panel;
        switch (r.panel) {
            case Panel::Pause:
                ui->PauseGame();
                panel = ui->pausePanel;
                break;
            case Panel::Fail:
                ui->LevelFail();
                panel = ui->failPanel;
                break;
            case Panel::Win: {
                // The real win: the pop-up, the reward panel, the claim that shows its buttons.
                ui->LevelComplete();
                ctx.Seconds(4.2f);
                panel = ui->completePanel;
                Button* claim = ButtonIn(panel, "Claim");
                ASSERT_NE(claim, nullptr);
                claim->onClick.Invoke();
                ctx.Seconds(3);
                loads.clear();
                break;
            }
        }
        ctx.SetTimeScale(r.timeScale);
        Button* button = ButtonIn(panel, r.button);
        ASSERT_NE(button, nullptr);
        ASSERT_TRUE(button->gameObject()->activeInHierarchy());
        const float pressed = Time::realtimeSinceStartup;
        button->onClick.Invoke();
        if (r.seconds > 0.2f) {
            ctx.Seconds(r.seconds - 0.1f);
            EXPECT_TRUE(loads.empty()) << "loaded " << (loads.empty() ? "" : loads[0]) << " early";
        }
        ctx.Seconds(0.2f);
        ASSERT_EQ(loads, std::vector<std::string>{r.scene});
        EXPECT_NEAR(loadTimes[0] - pressed, r.seconds, 0.1f);
        EXPECT_EQ(Time::timeScale, 1.0f);
    }
}
}  // namespace

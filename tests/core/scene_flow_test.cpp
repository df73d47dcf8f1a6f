// The game manager, the splash bar and the loading screens.
#include <string>

#include "ads/AppOpenAdManager.h"
#include "content/Content.h"
#include "core/FirstTimeGame.h"
#include "core/GameManager.h"
#include "core/LayerTable.h"
#include "core/LoadingBar.h"
#include "core/LoadingScreenInfo.h"
#include "core/PrefsManager.h"
#include "core/SplashScreen.h"
#include "platform/Audio.h"
#include "platform/Layers.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/physics/Physics.h"
#include "tests/support/TestContext.h"

namespace {
// The widgets that a bar script writes to. The pointers do not own anything, so a Bar must not
// outlive the objects it was made from.
struct Bar {
    Image* fill;
    Image* logo;
    Text* pct;
};

// Builds the widgets as children of go and leaves it to the caller to wire them into the script
// under test.
Bar MakeBar(GameObject* go) {
    auto* fill = GameObject::Create("fill", go->transform())->AddComponent<Image>();
    auto* logo = GameObject::Create("logo", go->transform())->AddComponent<Image>();
    auto* pct = GameObject::Create("pct", go->transform())->AddComponent<Text>();
    return {fill, logo, pct};
}

int CountGameManagers() { return static_cast<int>(FindObjectsOfType<GameManager>().size()); }
}  // namespace

class SplashTest : public EngineTest {
protected:
    void SetUp() override {
        // Registered before anything runs, because the splash ends by loading the scene named
        // "Menu".
        RegisterContent();
        auto* go = ctx.Create("splash");
        bar = MakeBar(go);
        // Components added inside the scope wake when it closes, so the splash script finds its
        // three widgets already wired.
        BuildScope scope;
        auto* s = go->AddComponent<SplashScreen>();
        s->fillImage = bar.fill;
        s->Fill_Logo = bar.logo;
        s->percentage = bar.pct;
    }
    Bar bar{};
};

// The bar runs for five seconds. Until then the text is 99 x t/5 and the fill 0.97 x t/5, so
// rounding alone can never show a full bar early; the frame that reaches 5 s sets both to their
// end values.
TEST_F(SplashTest, PercentagesRoundHalvesToEvenAndReachOneHundredOnlyAtTheEnd) {
    ctx.Frames(1, 0);  // Start runs; no time passes
    EXPECT_EQ(bar.pct->text, "0%");
    EXPECT_FLOAT_EQ(bar.fill->fillAmount, 0.0f);
    // Half-second frames keep the elapsed time exact: 2.5 s gives 99 x 0.5 = 49.5, shown as 50%.
    ctx.Frames(5, 0.5f);
    EXPECT_EQ(bar.pct->text, "50%");
    EXPECT_FLOAT_EQ(bar.fill->fillAmount, 0.97f * 0.5f);
    ctx.Frames(2, 0.25f);  // 3.0 s: 59.4
    EXPECT_EQ(bar.pct->text, "59%");
    // At 4.75 s the bar's fill is 0.97 x 0.95 = 0.9215, just past the point where the logo counts
    // as full.
    ctx.Frames(7, 0.25f);  // 4.75 s: 94.05, and the logo is full once its fill passes 0.9
    EXPECT_EQ(bar.pct->text, "94%");
    EXPECT_FLOAT_EQ(bar.logo->fillAmount, 1.0f);
    // Still false a quarter of a second before the end, which ties the flag to the bar's
    // completion and not to its start.
    EXPECT_FALSE(AppOpenAdManager::Instance()->isFirstShow);
    ctx.Frames(1, 0.25f);  // 5.0 s
    EXPECT_EQ(bar.pct->text, "100%");
    EXPECT_FLOAT_EQ(bar.fill->fillAmount, 1.0f);
    EXPECT_TRUE(AppOpenAdManager::Instance()->isFirstShow);
    EXPECT_EQ(Application::targetFrameRate, Screen::refreshRate);
    EXPECT_EQ(Screen::sleepTimeout, Screen::NeverSleep);
}

// The bar takes 5 s and the pause 1 s, so the load may be requested at 6 s and no sooner. The
// check at 5.75 s would catch a pause that is skipped or cut short.
TEST_F(SplashTest, MenuLoadsAfterTheBarAndASecondsPause) {
    ctx.Frames(1, 0);
    ctx.Frames(10, 0.5f);  // 5 s
    ctx.Frames(3, 0.25f);  // 0.75 s into the pause
    EXPECT_FALSE(SceneManager::loadPending());
    ctx.Frames(1, 0.25f);  // the pause is over: the load is requested
    EXPECT_TRUE(SceneManager::loadPending());
    // A requested load is only pending; it takes further frames before the active scene changes.
    ctx.Frames(2);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
}

TEST_F(EngineTest, LoadingTheMenuAgainKeepsOneGameManager) {
    RegisterContent();
    SceneManager::LoadSceneAsync("Splash");
    ctx.Frames(3);
    ASSERT_EQ(CountGameManagers(), 1);
    GameManager* first = GameManager::instance.get();
    ASSERT_TRUE(first);
    EXPECT_EQ(first->levelsData.size(), 30u);
    for (int i = 0; i < 2; ++i) {
        SceneManager::LoadSceneAsync("Menu");
        ctx.Frames(3);
        EXPECT_EQ(SceneManager::GetActiveScene()->name(), "Menu");
        EXPECT_EQ(CountGameManagers(), 1);
        // The count alone would also pass if a new manager had replaced the old one, so the
        // pointer is compared too.
        EXPECT_EQ(GameManager::instance.get(), first);
    }
}

// The limit lies at 3072 MB: 3071 is low memory and 3072 is not. Below it the stored level and the
// applied one both fall to 0; from it upwards the player's choice stands.
TEST_F(EngineTest, LowMemoryDevicesAlwaysDropToTheLowestQuality) {
    struct Case {
        int memoryMB;
        int storedQuality;
        int expectQuality;
        bool lowMemory;
    };
    for (Case c :
         {Case{2048, 2, 0, true}, Case{3071, 1, 0, true}, Case{3072, 2, 2, false}, Case{8192, 1, 1, false}}) {
        // Each row gets its own context, so that the manager and settings of one row do not decide
        // the next.
        TestContext fresh;
        SystemInfo::systemMemorySize = c.memoryMB;
        PrefsManager::SetGameQuality(c.storedQuality);
        // Stored and applied quality start out equal, so a 0 found in either afterwards was
        // written by the manager.
        QualitySettings::SetQualityLevel(c.storedQuality);
        auto* gm = GameObject::Create("gm")->AddComponent<GameManager>();
        fresh.Frames(1);
        EXPECT_EQ(PrefsManager::GameQuality(), c.expectQuality) << c.memoryMB;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), c.expectQuality) << c.memoryMB;
        EXPECT_EQ(gm->LowMemoryDevice, c.lowMemory) << c.memoryMB;
    }
}

// Both ends of the table fit 5000 gold and 5 gems per level: the thirtieth entry gives 30 x 5000 =
// 150000 and 30 x 5 = 150.
TEST_F(EngineTest, GameManagerFillsTheRewardTableAndOwnsTheFirstTwentyCars) {
    auto* gm = ctx.Create("gm")->AddComponent<GameManager>();
    gm->CreateLevelsData();
    ASSERT_EQ(gm->levelsData.size(), 30u);
    EXPECT_EQ(gm->levelsData[0].goldReward, 5000);
    EXPECT_EQ(gm->levelsData[0].gemReward, 5);
    EXPECT_EQ(gm->levelsData[29].goldReward, 150000);
    EXPECT_EQ(gm->levelsData[29].gemReward, 150);
    gm->unlockallcars();
    for (int car = 0; car < 20; ++car) EXPECT_EQ(PrefsManager::GetPlayerState(car), 1) << car;
    // Car 20 is the first one beyond the range 0 to 19 and must stay locked.
    EXPECT_EQ(PrefsManager::GetPlayerState(20), 0);
}

TEST_F(EngineTest, LoadingBarFillsOverOneAndAHalfSecondsAndClearsTheAdvertFlag) {
    auto* go = ctx.Create("bar");
    // Inactive while it is wired, so that the script first becomes active with all its widgets in
    // place.
    go->SetActive(false);
    Bar bar = MakeBar(go);
    auto* lb = go->AddComponent<LoadingBar>();
    lb->fillImage = bar.fill;
    lb->fill_logo = bar.logo;
    lb->percentage = bar.pct;
    LoadingBar::isAd = true;
    // Time is stopped beforehand and checked straight after activation, before any frame, so the
    // bar itself must restart it.
    Time::timeScale = 0;
    go->SetActive(true);
    EXPECT_EQ(Time::timeScale, 1.0f) << "showing the bar restores time";
    ctx.Frames(3, 0.25f);  // 0.75 s: 99 x 0.5
    EXPECT_EQ(bar.pct->text, "50%");
    ctx.Frames(3, 0.25f);
    EXPECT_EQ(bar.pct->text, "100%");
    // A full bar does not clear the flag at once: at 1.5 s it is still set, and by 2.0 s it is
    // gone.
    EXPECT_TRUE(LoadingBar::isAd);
    ctx.Frames(2, 0.25f);
    EXPECT_FALSE(LoadingBar::isAd);
    // Called after a finished run, so the text has to fall back from 100% to 0%.
    lb->LoadScene("Gameplay");
    EXPECT_EQ(bar.pct->text, "0%");
    EXPECT_EQ(SceneManager::loadPending(), false) << "the bar loads nothing itself";
}

TEST_F(EngineTest, LoadingScreenShowsItsButtonsWhenTheBarCompletes) {
    auto* go = ctx.Create("info");
    go->SetActive(false);
    auto* text = ctx.Create("loadingText");
    auto* button = ctx.Create("button");
    button->SetActive(false);
    auto* info = go->AddComponent<LoadingScreenInfo>();
    info->loadingText = text;
    info->buttons.push_back(button);
    info->buttons.push_back(nullptr);  // a missing entry is skipped
    go->SetActive(true);
    EXPECT_EQ(LoadingScreenInfo::Instance.get(), info);
    // Activation alone must schedule the call by name; the test runs no frames, so it is still
    // waiting here.
    EXPECT_TRUE(info->IsInvoking("showAD"));
    info->OnBarComplete();
    EXPECT_FALSE(text->activeSelf());
    EXPECT_TRUE(button->activeSelf());
    // Hiding the screen also hides its buttons, so the next opening does not begin with them
    // showing.
    go->SetActive(false);
    EXPECT_FALSE(button->activeSelf());
}

// Enabling the marker stores that the first run has happened, and typing depends on that not being
// stored yet. The test therefore types first with the component disabled, and only then enables it
// twice to see it show and hide.
TEST_F(EngineTest, FirstRunMarkerShowsOnceAndTypesItsTextInRealTime) {
    auto* go = ctx.Create("marker");
    auto* child = ctx.Create("child", go->transform());
    child->SetActive(false);
    auto* text = ctx.Create("objective")->AddComponent<Text>();
    text->text = "Go";
    Image* img;
    FirstTimeGame* marker;
    {
        BuildScope scope;
        img = go->AddComponent<Image>();
        go->AddComponent<AudioSource>();
        marker = go->AddComponent<FirstTimeGame>();
        marker->objectiveText = text;
        marker->isTextAnimation = true;
        marker->ticksound = AudioClip::Named("tick");
        marker->enabled = false;  // wakes without marking the first run yet
    }
    // The typing runs only while the first run has not been marked.
    marker->StartText();
    EXPECT_EQ(text->text, "");
    Time::timeScale = 0;  // real-time waits run while paused
    // The text is cleared at once and the first letter is there by 1.02 s. The second follows
    // within another 0.06 s, so the long wait comes once and not before each letter.
    ctx.Seconds(1.02f);
    EXPECT_EQ(text->text, "G");
    ctx.Seconds(0.06f);
    EXPECT_EQ(text->text, "Go");
    // One tick for each letter of "Go", played on the marker's own source.
    EXPECT_EQ(go->GetComponent<AudioSource>()->oneShots().size(), 2u);

    marker->enabled = true;
    EXPECT_EQ(PrefsManager::FirstTimeGame(), 1);
    EXPECT_TRUE(img->enabled);
    EXPECT_TRUE(child->activeSelf());
    // Switching off and on repeats the enable step, which now finds the first run already stored.
    marker->enabled = false;
    marker->enabled = true;
    EXPECT_FALSE(img->enabled) << "the second time it hides";
    EXPECT_FALSE(child->activeSelf());
}

TEST_F(EngineTest, TheLayerTableNamesTheGroundsAndKeepsTheInterfaceOutOfPhysics) {
    EXPECT_EQ(LayerMask::NameToLayer("Road"), Layers::Road);
    EXPECT_EQ(LayerMask::NameToLayer("Ground"), Layers::Ground);
    EXPECT_EQ(Layers::Ground, 6);
    EXPECT_EQ(Layers::PlayerCar, 8);
    // A mask has one bit per layer number: bit 12 is 4096 and bit 6 is 64, so the result is 4160.
    // Renumbering a layer changes every mask built this way.
    EXPECT_EQ(LayerMask::GetMask({"Road", "Ground"}), (1 << 12) | (1 << 6));
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(Layers::UI, Layers::PlayerCar));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::PlayerCar, Layers::Debris));
    // A layer paired with itself is a separate entry in the table; cars must still hit one
    // another.
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(Layers::PlayerCar, Layers::PlayerCar));
}

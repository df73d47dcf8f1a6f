// The sound manager, the settings panel and the developer overlays.
#include <fstream>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/DebuggingScript.h"
#include "core/LogDebug.h"
#include "core/ObjectManager.h"
#include "core/PrefsManager.h"
#include "core/SettingsController.h"
#include "core/SoundManager.h"
#include "core/fpsDisplay.h"
#include "core/fpsDisplay1.h"
#include "platform/Audio.h"
#include "platform/Gui.h"
#include "platform/Paths.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/Terrain.h"
#include "platform/UI.h"
#include "platform/services/Settings.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Builds a manager with two sources, one on its own object and one on a child for effects. The
// scope delays waking until the function returns, so the manager starts its menu music with the
// clips already assigned.
SoundManager* MakeSoundManager(GameObject* go) {
    BuildScope scope;
    go->AddComponent<AudioSource>();
    auto* effects = GameObject::Create("effects", go->transform())->AddComponent<AudioSource>();
    auto* sm = go->AddComponent<SoundManager>();
    sm->OtherAudiSource = effects;
    sm->menuSound = AudioClip::Named("menu", 60);
    sm->BgSound = AudioClip::Named("bg", 60);
    sm->click = AudioClip::Named("click", 0.1f);
    sm->Coin = AudioClip::Named("coin", 0.2f);
    return sm;
}

// False for an empty reference as well as for an inactive object. It reads the object's own flag,
// so a face can count as active while the panel above it is hidden.
bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeSelf(); }
}  // namespace

TEST_F(EngineTest, SoundManagerPlaysMenuMusicAndEffectsOnTheirSources) {
    SoundManager::Click();  // no manager yet: nothing happens
    auto* sm = MakeSoundManager(ctx.Create("sound"));
    ASSERT_EQ(SoundManager::instance.get(), sm);
    AudioSource* music = sm->_audioSource.get();
    // Stops the test here if the manager found no source, since the lines below dereference the
    // pointer.
    ASSERT_TRUE(music);
    EXPECT_EQ(music->clip, sm->menuSound);
    EXPECT_TRUE(music->isPlaying());

    SoundManager::Click();
    sm->CoinPick();
    // The click goes to the music source as a one-shot, which leaves the clip that is playing in
    // place; the coin goes to the effects source.
    EXPECT_EQ(music->oneShots(), std::vector<std::string>{"click"});
    EXPECT_EQ(sm->OtherAudiSource.get()->oneShots(), std::vector<std::string>{"coin"});

    // Unlike a one-shot, this replaces the source's clip and starts it.
    sm->PlayAudio(sm->BgSound);
    EXPECT_EQ(music->clip, sm->BgSound);
    EXPECT_TRUE(music->isPlaying());
    sm->PauseAudio();
    EXPECT_FALSE(music->isPlaying());
}

// Keeps the manager and its source from the first load and compares against them after each
// reload. A second manager, a replaced one or stopped music would each fail a check.
TEST_F(EngineTest, ReloadingTheMenuKeepsOneSoundManagerAndItsMusic) {
    RegisterContent();
    SceneManager::LoadSceneAsync("Splash");
    ctx.Frames(3);
    SoundManager* first = SoundManager::instance.get();
    ASSERT_TRUE(first);
    AudioSource* music = first->_audioSource.get();
    ASSERT_TRUE(music && music->isPlaying());
    for (int i = 0; i < 2; ++i) {
        SceneManager::LoadSceneAsync("Menu");
        ctx.Frames(3);
        EXPECT_EQ(FindObjectsOfType<SoundManager>().size(), 1u);
        EXPECT_EQ(SoundManager::instance.get(), first);
    }
    EXPECT_TRUE(music->isPlaying());
    EXPECT_EQ(music->clip, first->menuSound);
}

class SettingsPanelTest : public EngineTest {
protected:
    // The panel stays inactive throughout, so each test can store its preferences before the panel
    // first opens and reads them.
    void SetUp() override {
        panel = ctx.Create("settings");
        panel->SetActive(false);
        // Goes through the addresses of the five references so that each member receives its own
        // object.
        for (auto* r : {&on, &off, &l, &mk, &h}) *r = ctx.Create("face", panel->transform());
        settings = panel->AddComponent<SettingsController>();
        settings->soundOn = on;
        settings->soundOff = off;
        settings->lMark = l;
        settings->mMark = mk;
        settings->hMark = h;
    }
    GameObject* panel = nullptr;
    Ref<GameObject> on, off, l, mk, h;
    SettingsController* settings = nullptr;
};

// Opening the panel shows the stored state, and each SetSound call flips it, stores it, sets the
// master volume and swaps the two faces.
TEST_F(SettingsPanelTest, TheSoundSwitchStoresItsStateAndSetsTheMasterVolume) {
    PrefsManager::SetSoundPref(1);
    panel->SetActive(true);
    EXPECT_TRUE(Active(on));
    EXPECT_FALSE(Active(off));

    settings->SetSound();
    EXPECT_EQ(PrefsManager::SoundPref(), 0);
    EXPECT_EQ(AudioListener::volume, 0);
    EXPECT_FALSE(Active(on));
    EXPECT_TRUE(Active(off));
    panel->SetActive(false);
    // Closing must follow the stored preference; restoring full volume here regardless would undo
    // the player's choice.
    EXPECT_EQ(AudioListener::volume, 0) << "closing the panel keeps a silenced game silent";

    panel->SetActive(true);
    EXPECT_TRUE(Active(off));
    settings->SetSound();
    EXPECT_EQ(PrefsManager::SoundPref(), 1);
    EXPECT_EQ(AudioListener::volume, 1);
    EXPECT_TRUE(Active(on));
    EXPECT_FALSE(Active(off));
}

// With muteSound set, the switch still changes the stored preference, but the volume stays at 0
// while the panel is open. Closing then applies the preference: stored 1 gives volume 1.
TEST_F(SettingsPanelTest, AMutingPanelKeepsTheGameSilentUntilItCloses) {
    PrefsManager::SetSoundPref(0);
    settings->muteSound = true;
    // Starts at full volume so that the 0 read after opening must have been set by the panel.
    AudioListener::volume = 1;
    panel->SetActive(true);
    EXPECT_EQ(AudioListener::volume, 0);
    settings->SetSound();  // on
    EXPECT_EQ(PrefsManager::SoundPref(), 1);
    EXPECT_EQ(AudioListener::volume, 0);
    panel->SetActive(false);
    EXPECT_EQ(AudioListener::volume, 1);
}

TEST_F(SettingsPanelTest, QualityLevelsMoveTheMarkAndAreStoredAndApplied) {
    PrefsManager::SetGameQuality(1);
    panel->SetActive(true);
    EXPECT_TRUE(Active(mk)) << "the stored level is marked when the panel opens";
    EXPECT_FALSE(Active(l));
    EXPECT_FALSE(Active(h));
    // The rows run in order on one panel, and the row for level 3 depends on it: its high mark is
    // the one left by level 2.
    const struct {
        int value;
        bool low, medium, high;
        int applied;
    } rows[] = {
        {0, true, false, false, 0},
        {2, false, false, true, 2},
        // No mark for level 3: the marks stay as they were; the engine has three levels.
        {3, false, false, true, 2},
        {1, false, true, false, 1},
    };
    for (const auto& r : rows) {
        settings->SetGraphicQuality(r.value);
        // The stored value is the one passed in, even when the engine applies another: 3 is stored
        // as 3 while level 2 is in force.
        EXPECT_EQ(PrefsManager::GameQuality(), r.value);
        EXPECT_EQ(QualitySettings::GetQualityLevel(), r.applied) << r.value;
        EXPECT_EQ(Active(l), r.low) << r.value;
        EXPECT_EQ(Active(mk), r.medium) << r.value;
        EXPECT_EQ(Active(h), r.high) << r.value;
    }
}

TEST_F(EngineTest, FrameTimeOverlaysSmoothTheFrameTimeAndDrawTheirLabel) {
    Screen::width = 1920;
    Screen::height = 1080;
    auto* go = ctx.Create("fps");
    // The order of adding matters below: fpsDisplay1 comes first and so supplies the first label
    // drawn.
    auto* big = go->AddComponent<fpsDisplay1>();
    auto* small = go->AddComponent<fpsDisplay>();
    ctx.Frames(1, 0.02f);
    // Each frame closes a tenth of the gap to the real frame time: from 0, one 0.02 s frame gives
    // 0.02 x 0.1 = 0.002.
    EXPECT_FLOAT_EQ(small->deltaTime, 0.002f);
    // After n frames a share of 0.9^n of the gap is left, so 300 more make the value settle far
    // within the tolerance used below.
    ctx.Frames(300, 0.02f);
    EXPECT_NEAR(small->deltaTime, 0.02f, 1e-6f);
    EXPECT_NEAR(big->deltaTime, 0.02f, 1e-6f);

    const auto& draws = GUI::drawn();
    // Hundreds of frames have run, yet only two labels are listed, one per overlay: the list
    // covers the latest pass alone.
    ASSERT_EQ(draws.size(), 2u);
    for (const auto& d : draws) {
        // 0.02 s is 20.0 ms, and 1 / 0.02 gives 50 frames per second.
        EXPECT_EQ(d.text, "20.0 ms (50 fps)");
        EXPECT_EQ(d.rect, Rect(0, 300, 1920, 21));
        EXPECT_EQ(d.style.alignment, TextAnchor::MiddleLeft);
        EXPECT_EQ(d.color, Color::white());
    }
    EXPECT_EQ(draws[0].style.fontSize, 108) << "fpsDisplay1: screen height / 10";
    // 1080 / 25 is 43.2, cut to a whole font size.
    EXPECT_EQ(draws[1].style.fontSize, 43) << "fpsDisplay: screen height / 25";
    EXPECT_EQ(fpsDisplay::FrameTimeText(1.0f / 60.0f), "16.7 ms (60 fps)");
}

TEST_F(EngineTest, DeveloperOverlaysAppearOnlyWhenTheSettingAsksForThem) {
    RegisterContent();
    SceneManager::LoadSceneAsync("Menu");
    ctx.Frames(3);
    // The argument true includes inactive objects, so an overlay that was created but hidden would
    // also be found.
    EXPECT_FALSE(FindObjectOfType<fpsDisplay>(true)) << "off in the shipped settings";

    TempDir data;
    // The temporary stream closes at the end of this statement, so the file is complete before any
    // scene load reads it.
    std::ofstream(data / "settings.json") << R"({"debug_overlays": true})";
    const std::string previous = Paths::DataDir();
    Paths::SetDataDir(data.path());
    // Loads twice because a single load could not show whether a second overlay is added beside
    // the kept one.
    for (int i = 0; i < 2; ++i) {
        SceneManager::LoadSceneAsync("Menu");
        ctx.Frames(3);
    }
    EXPECT_EQ(FindObjectsOfType<fpsDisplay>(true).size(), 1u) << "one overlay, kept across loads";
    EXPECT_TRUE(FindObjectOfType<LogDebug>(true));
    // The data directory is shared by the whole process and the temporary one goes away with this
    // test. The checks above do not abort the test on failure, so this line is still reached.
    Paths::SetDataDir(previous);
}

TEST_F(EngineTest, DeveloperAidsTagLogsSwitchBuildingsAndTuneTheTerrain) {
    LogDebug::ShowLog("brakes hot", false);
    // The second argument picks the level: true logs an error, false plain information. The tag in
    // front is the same for both.
    LogDebug::ShowLog("wheel lost", true);
    ASSERT_EQ(ctx.log().lines().size(), 2u);
    EXPECT_EQ(ctx.log().lines()[0].level, LogLevel::Info);
    EXPECT_EQ(ctx.log().lines()[0].text, "[Dentworks] brakes hot");
    EXPECT_EQ(ctx.log().lines()[1].level, LogLevel::Error);
    EXPECT_EQ(ctx.log().lines()[1].text, "[Dentworks] wheel lost");

    auto* manager = ctx.Create("buildings")->AddComponent<ObjectManager>();
    // The third reference is empty and has to be passed over by both calls.
    manager->ParkingFine1Building = {ctx.Create("a"), ctx.Create("b"), Ref<GameObject>()};
    manager->ManageBuildings(manager->ParkingFine1Building, false);
    EXPECT_FALSE(manager->ParkingFine1Building[0].get()->activeSelf());
    EXPECT_FALSE(manager->ParkingFine1Building[1].get()->activeSelf());
    manager->ManageBuildings(manager->ParkingFine1Building, true);
    EXPECT_TRUE(manager->ParkingFine1Building[1].get()->activeSelf());

    auto* go = ctx.Create("debug");
    auto* terrain = go->AddComponent<Terrain>();
    auto* pixel = ctx.Create("pixel")->AddComponent<Slider>();
    auto* dist = ctx.Create("dist")->AddComponent<Slider>();
    // The upper limits are raised first so that 12.5 and 750 lie inside the sliders' ranges when
    // they are set.
    pixel->maxValue = 200;
    dist->maxValue = 2000;
    pixel->SetValue(12.5f);
    dist->SetValue(750);
    auto* tuner = go->AddComponent<DebuggingScript>();
    tuner->terrain = terrain;
    tuner->pixelErrorSliderValue = pixel;
    tuner->BaseMapDistSliderValue = dist;
    tuner->PixelError = ctx.Create("pe")->AddComponent<Text>();
    tuner->BaseMapDist = ctx.Create("bd")->AddComponent<Text>();
    // One frame is enough for the tuner to copy both slider values to the terrain; the labels
    // change only when DoText is called.
    ctx.Frames(1);
    EXPECT_EQ(terrain->heightmapPixelError, 12.5f);
    EXPECT_EQ(terrain->basemapDistance, 750.0f);
    tuner->DoText();
    EXPECT_EQ(tuner->PixelError.get()->text, "12.5");
    EXPECT_EQ(tuner->BaseMapDist.get()->text, "750");
    GameObject* target = ctx.Create("target");
    // There is no state argument: each call flips the object, so two calls bring it back to
    // active.
    tuner->ManageObj(target);
    EXPECT_FALSE(target->activeSelf());
    tuner->ManageObj(target);
    EXPECT_TRUE(target->activeSelf());
}

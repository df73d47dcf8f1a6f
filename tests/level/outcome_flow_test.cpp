// The gameplay UI's outcome flow: unlocks, wraps and caps on a win, the fail
// panel, next, home and retry, the timed win and loading sequences, pause, and
// the slow motion of the coin burst.
#include <ostream>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/OW_LevelData.h"
#include "level/UiManager.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/services/Analytics.h"
#include "platform/services/Events.h"
#include "platform/widgets/UIParticleEmitter.h"
#include "services/Firebasecall.h"
#include "tests/support/TestContext.h"

namespace {
// Scenes of our own, so the flow is seen to load by GameManager's names.
constexpr const char* kPlay = "OutcomePlay";
constexpr const char* kMenu = "OutcomeMenu";
// Both numbers matter beyond registration: the open-world restart reloads the active scene by its
// build index, so the two must differ.
constexpr int kPlayIndex = 42;
constexpr int kMenuIndex = 43;
// With three start points the last index is 2, which lets a single table row reach the wrap back
// to 0.
constexpr int kStartPoints = 3;

// Off by default, so a test can tell that the flow switched a panel on. A null parent makes a root
// object.
GameObject* Panel(const char* name, Transform* parent, bool active = false) {
    auto* go = GameObject::Create(name, parent);
    go->SetActive(active);
    return go;
}

// Reads the object's own flag, so a panel under an inactive parent can still count as active.
bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeSelf(); }

// Counts across services. A progress event gives 2, since firebase and gameanalytics receive it
// under its own name while appmetrica records it under GameData.
int ReportsOf(const std::string& name) {
    int n = 0;
    for (auto& r : Events::All()) n += r.name == name ? 1 : 0;
    return n;
}
}  // namespace

// Fixture that runs the outcome flow against two small scenes of its own. SetUp registers them and
// points GameManager's scene names at them; Enter stores the mode and level, loads the play scene
// and hands back its UiManager. Tests then press its methods, step time and read three things:
// which scenes loaded, which events were reported and which preferences changed.
class OutcomeFlowTest : public EngineTest {
protected:
    void SetUp() override {
        // The builder runs on every load of the play scene, restarts included, so the references
        // kept in the fixture follow the newest scene.
        SceneManager::Register(kPlay, kPlayIndex, [this] { BuildPlayScene(); });
        // The menu needs no content: the tests just check that it was loaded.
        SceneManager::Register(kMenu, kMenuIndex, {});
        GameManager::Gameplay = kPlay;
        GameManager::Menu = kMenu;
        // Records scene names in load order, so a double load shows as two entries.
        SceneManager::sceneLoaded.AddListener([this](const Scene& s) { loads.push_back(s.name()); });
        {
            // The inner block closes this scope before time is first advanced below.
            BuildScope scope;
            ctx.Create("GameManager")->AddComponent<GameManager>();
            PrefsManager::SetPrivacyPolicy(1);  // the player accepted: reports go out
            auto* fb = ctx.Create("Firebase")->AddComponent<Firebasecall>();
            fb->firebaseInitialized = true;
            Firebasecall::Instance = fb;
            // Firebase must outlive the scene loads, or reports after the first Enter would have
            // no service to go to.
            DontDestroyOnLoad(fb->gameObject());
        }
        GameAnalytics::Initialize();
        ctx.Seconds(0.2f);  // Firebase is up (its user property sent) before a level starts
    }

    // The gameplay UI as the scene wires it, with the level manager and the
    // driven car held on inactive objects so that only the UI runs.
    void BuildPlayScene() {
        auto* root = GameObject::Create("UI");
        auto* ui = root->AddComponent<UiManager>();
        Transform* t = root->transform();
        ui->pausePanel = Panel("pausePanel", t);
        auto* complete = Panel("completePanel", t);
        auto* script = complete->AddComponent<LevelCompleteScript>();
        // Starts switched on, so a missing next button after the last career level must have been
        // hidden by the flow.
        script->NextButton = Panel("Next", complete->transform(), true);
        nextButton = script->NextButton;
        ui->completePanel = complete;
        ui->CompletePopUp = Panel("CompletePopUp", t);
        ui->failPanel = Panel("failPanel", t);
        // Home visible and the way back hidden is the arrangement for an ordinary fail; a fail on
        // a trip from the open world has to swap the two.
        ui->LevelFailHomeButton = Panel("Home", t, true);
        ui->LevelFailBackToOpenWorldButton = Panel("BackToOpenWorld", t);
        ui->LevelFailAllButtons = Panel("LevelFailAllButtons", t, true);
        ui->LevelFailAutoRestart = Panel("LevelFailAutoRestart", t);
        ui->loading = Panel("loading", t);
        ui->rateUsAfterDelay = Panel("rateUs", t);
        ui->StartBlankScreen = Panel("StartBlankScreen", t);
        ui->CarRewardPanel = Panel("CarRewardPanel", t);
        ui->RewardCarImage = Panel("RewardCarImage", t, true)->AddComponent<Image>();
        auto* repair = Panel("repairBtn", t, true);
        // Half transparent at first, so that the repair can be seen to bring it to full opacity.
        repair->AddComponent<Image>()->color = Color(1, 1, 1, 0.5f);
        // The order of these two children matters, as the repair test finds the label at index 0
        // and the badge at index 1.
        Panel("label", repair->transform(), true);
        Panel("videoBadge", repair->transform(), true);
        ui->repairBtn = repair;
        ui->CoinPartical = Panel("coins", t, true)->AddComponent<UIParticleEmitter>();
        auto* gauges = Panel("gauges", t);
        ui->Speedometer = gauges->AddComponent<NewSpeedometer>();
        ui->ArenaSpeedometer = gauges->AddComponent<NewSpeedometer>();
        // Kept in a fixed order, open-world gauge first and arena gauge second, because the UI
        // replaces its Speedometer reference and the tests need the originals to compare with.
        speedometers = {ui->Speedometer, ui->ArenaSpeedometer};

        // An inactive root that carries the managers and the car, so their own scene logic stays
        // quiet while the UI reads their fields.
        auto* held = Panel("level", nullptr);
        auto* lm = held->AddComponent<LevelManager>();
        // The number of entries sets where the open-world start point wraps.
        for (int i = 0; i < kStartPoints; ++i)
            lm->OpenWorldLevelsData.push_back(
                Panel("start", held->transform())->AddComponent<OW_LevelData>());
        // A separate, active object, so that a win can be seen to hide it.
        lm->currentSpawnedCar = Panel("spawnedCar", nullptr, true);
        spawnedCar = lm->currentSpawnedCar;
        LevelManager::instance = lm;
        auto* gpm = held->AddComponent<GamePlayManager>();
        // No wheels on the ground: the car is in the air.
        gpm->activePlayerVehicle = held->AddComponent<TVX_CarController>();
        GamePlayManager::Instance = gpm;
    }

    // Loads the play scene for that mode and level, as the menu would.
    UiManager* Enter(const std::string& mode, int level, int fromOpenWorld = 0) {
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetFromOpenWorld(fromOpenWorld);
        SceneManager::LoadSceneAsync(kPlay);
        ctx.Frames(3);
        // Cleared after the entry so that the load and the reports it caused do not count towards
        // what the test does next.
        loads.clear();
        Events::Clear();
        return UiManager::instance.get();
    }

    std::vector<std::string> loads;
    Ref<GameObject> nextButton;
    Ref<GameObject> spawnedCar;
    std::vector<Ref<NewSpeedometer>> speedometers;
};

// ---------------------------------------------------------------- progression rules

namespace {
// A getter and setter pair for one stored preference, which lets the rule table name a value to
// prepare or check as data.
struct Counter {
    int (*get)();
    void (*set)(int);
};
const Counter kCareer{PrefsManager::CareerUnlockedLevel, PrefsManager::SetCareerUnlockedLevel};
const Counter kDemolition{PrefsManager::DemolitionUnlockLevel, PrefsManager::SetDemolitionUnlockLevel};
const Counter kOWCareer{PrefsManager::OWCareerUnlockedLevel, PrefsManager::SetOWCareerUnlockedLevel};
const Counter kOWDemolition{PrefsManager::OWDemolitionUnlockLevel, PrefsManager::SetOWDemolitionUnlockLevel};
const Counter kOWStart{PrefsManager::OpenWorldUnlockLevel, PrefsManager::SetOpenWorldUnlockLevel};
const Counter kLevel{PrefsManager::CurrentLevel, PrefsManager::SetCurrentLevel};

// Refers to a counter by address, so the counters must live as long as the table; they are
// constants at namespace scope for that reason.
struct Value {
    const Counter* counter;
    int value;
};

// What the rule does once the scene is up: win, press next, or fail twice in a row.
enum class Act { Win, Next, FailTwice };

// One row of the progression table. The before values are stored ahead of the scene load and the
// after values are read once the action and its waits are over. Levels are zero-based while
// reports count from 1, so level 3 is reported as Level_4.
struct Rule {
    const char* id;
    std::string mode;
    int level;
    int fromOpenWorld;
    std::vector<Value> before;
    Act act;
    std::vector<Value> after;
    const char* reported;  // the one progress event, or null for none
    const char* loaded;    // the scene loaded afterwards, or null for none
    // Looked at only for wins outside the open world.
    bool nextOffered = true;
};

// GoogleTest finds this by name and prints the rule's id in failure messages instead of the raw
// bytes of the struct.
void PrintTo(const Rule& rule, std::ostream* os) { *os << rule.id; }

const std::string kCareerMode = PrefsManager::CareerMode;
const std::string kDemolitionMode = PrefsManager::DemolitionMode;

// Unlock counters hold how many levels are open: winning index 3 with 4 open raises it to 5, while
// the same win with 5 open is a replay that changes and reports nothing. Demolition stays at its
// cap of 5 but still reports the win. Open-world counters wrap instead: career 14 goes back to 0
// after index 14, demolition 4 after index 4, and the start point moves on by one, from 2 back to
// 0. Such wins leave the ordinary counters alone, as the 7 and the 5 show.
const Rule kRules[] = {
    {"CareerWinOpensNextLevel",
     kCareerMode,
     3,
     0,
     {{&kCareer, 4}},
     Act::Win,
     {{&kCareer, 5}},
     "CareerMode_Complete_Level_4",
     nullptr},
    {"CareerReplayChangesNothing",
     kCareerMode,
     3,
     0,
     {{&kCareer, 5}},
     Act::Win,
     {{&kCareer, 5}},
     nullptr,
     nullptr},
    {"LastCareerWinOffersNoNext",
     kCareerMode,
     29,
     0,
     {{&kCareer, 30}},
     Act::Win,
     {{&kCareer, 31}},
     "CareerMode_Complete_Level_30",
     nullptr,
     false},
    {"DemolitionCapsAtFive",
     kDemolitionMode,
     4,
     0,
     {{&kDemolition, 5}},
     Act::Win,
     {{&kDemolition, 5}},
     "DemolitionMode_Complete_Level_5",
     nullptr},
    {"OpenWorldChallengeWrapsAt15",
     kCareerMode,
     14,
     1,
     {{&kOWCareer, 14}, {&kOWStart, 0}, {&kCareer, 7}},
     Act::Win,
     {{&kOWCareer, 0}, {&kOWStart, 1}, {&kCareer, 7}},
     "OpenWorldCareer_Complete_Level_15",
     nullptr},
    {"OpenWorldDemolitionWrapsAt5",
     kDemolitionMode,
     4,
     1,
     {{&kOWDemolition, 4}, {&kOWStart, 1}, {&kDemolition, 5}},
     Act::Win,
     {{&kOWDemolition, 0}, {&kOWStart, 2}, {&kDemolition, 5}},
     "OpenWorldDemolish_Complete_Level_5",
     nullptr},
    {"StartPointWrapsAfterTheLast",
     kCareerMode,
     3,
     1,
     {{&kOWCareer, 3}, {&kOWStart, kStartPoints - 1}},
     Act::Win,
     {{&kOWCareer, 4}, {&kOWStart, 0}},
     "OpenWorldCareer_Complete_Level_4",
     nullptr},
    {"NextOnCareer28LoadsLevel29", kCareerMode, 28, 0, {}, Act::Next, {{&kLevel, 29}}, nullptr, kPlay},
    {"NextOnCareer29DoesNothing", kCareerMode, 29, 0, {}, Act::Next, {{&kLevel, 29}}, nullptr, nullptr},
    {"NextOnDemolition3LoadsLevel4", kDemolitionMode, 3, 0, {}, Act::Next, {{&kLevel, 4}}, nullptr, kPlay},
    {"NextOnDemolition4GoesHome", kDemolitionMode, 4, 0, {}, Act::Next, {{&kLevel, 4}}, nullptr, kMenu},
    {"SecondFailDoesNothing",
     kCareerMode,
     2,
     0,
     {},
     Act::FailTwice,
     {},
     "CareerMode_Failed_Level_3",
     nullptr},
};
}  // namespace

// Joins the scene fixture with the table, so each rule runs in a fresh fixture.
class OutcomeRules : public OutcomeFlowTest, public ::testing::WithParamInterface<Rule> {};

TEST_P(OutcomeRules, Hold) {
    const Rule& rule = GetParam();
    // Stored before the scene loads, so code that reads the counters at start-up sees them too.
    for (auto& v : rule.before) v.counter->set(v.value);
    UiManager* ui = Enter(rule.mode, rule.level, rule.fromOpenWorld);
    ASSERT_NE(ui, nullptr);
    // Taken after the entry, so the comparison covers the writes of the action alone.
    const int flushes = ctx.store().flushCount();

    switch (rule.act) {
        case Act::Win:
            ui->LevelComplete();
            // The pop-up comes after 1 s and the panel 3 s later, so 4.2 s lands just past both.
            ctx.Seconds(4.2f);  // through the win sequence to the reward panel
            EXPECT_EQ(ctx.store().flushCount(), flushes + 1) << "every win is flushed";
            if (!rule.fromOpenWorld) {
                EXPECT_EQ(Active(nextButton), rule.nextOffered);
            }
            break;
        case Act::Next:
            ui->Next();
            // The loading routine takes 5.6 s, so a load that was started has happened by now, and
            // one that was wrongly started would show as well.
            ctx.Seconds(6);  // past the loading time
            EXPECT_EQ(ctx.store().flushCount(), flushes);
            break;
        case Act::FailTwice:
            ui->LevelFail();
            ASSERT_TRUE(ui->isLevelFailed);
            // Hidden by hand between the two calls, since otherwise a second showing could not be
            // told from the first.
            ui->failPanel.get()->SetActive(false);
            ui->LevelFail();
            EXPECT_FALSE(Active(ui->failPanel)) << "the second call showed the panel again";
            // Long enough for a delayed load to come out; a fail outside the open world must wait
            // for the player instead.
            ctx.Seconds(6);
            break;
    }

    // Read after the waits, so a change that comes late in the sequence is covered too.
    for (auto& v : rule.after) EXPECT_EQ(v.counter->get(), v.value);
    if (rule.reported) {
        // Checks the service by name first; the counts below then rule out duplicates and extra
        // events.
        EXPECT_NE(Events::Find("firebase", rule.reported), nullptr) << rule.reported;
        EXPECT_EQ(ReportsOf(rule.reported), 2) << "firebase and gameanalytics, once each";
        EXPECT_EQ(Events::Count(), 3) << "one progress event to each of the three services";
    } else {
        // A replayed win or a press of next must stay silent on all services, not just under the
        // expected name.
        EXPECT_EQ(Events::Count(), 0);
    }
    if (rule.loaded) {
        EXPECT_EQ(loads, std::vector<std::string>{rule.loaded});
    } else {
        EXPECT_TRUE(loads.empty());
    }
}

INSTANTIATE_TEST_SUITE_P(Table, OutcomeRules, ::testing::ValuesIn(kRules),
                         [](const ::testing::TestParamInfo<Rule>& info) {
                             // The id becomes part of the test's name, so it must be unique and
                             // made of letters, digits or underscores.
                             return std::string(info.param.id);
                         });

// ---------------------------------------------------------------- reports

TEST_F(OutcomeFlowTest, ProgressEventGoesToAllThreeServices) {
    UiManager* ui = Enter(PrefsManager::CareerMode, 0);
    ui->ModeEvent("OpenWorldCareer", ProgressionStatus::Fail, "Failed", 6);
    ASSERT_EQ(Events::Count(), 3);
    EXPECT_NE(Events::Find("firebase", "OpenWorldCareer_Failed_Level_7"), nullptr);
    const EventRecord* ga = Events::Find("gameanalytics", "OpenWorldCareer_Failed_Level_7");
    ASSERT_NE(ga, nullptr);
    // For gameanalytics the outcome is a progression status of its own, beside the name.
    EXPECT_EQ(ga->kind, "progression");
    EXPECT_EQ(*ga->Param("status")->If<std::string>(), "Fail");
    const EventRecord* metrica = Events::Find("appmetrica", "GameData");
    ASSERT_NE(metrica, nullptr);
    // For appmetrica the event name is fixed, and mode, level and outcome are nested in a JSON
    // value.
    EXPECT_EQ(*metrica->Param("value")->If<std::string>(), R"({"OpenWorldCareer":{"Level_7":"Failed"}})");
}

TEST_F(OutcomeFlowTest, FailFromTheOpenWorldOffersTheWayBack) {
    // The last argument marks the level as entered from the open world, which changes both the
    // buttons offered and the mode name reported.
    UiManager* ui = Enter(PrefsManager::DemolitionMode, 2, 1);
    ui->LevelFail();
    EXPECT_FALSE(Active(ui->LevelFailHomeButton));
    EXPECT_TRUE(Active(ui->LevelFailBackToOpenWorldButton));
    EXPECT_TRUE(Active(ui->failPanel));
    EXPECT_TRUE(Active(spawnedCar)) << "the car stays in view behind the fail panel";
    EXPECT_NE(Events::Find("firebase", "OpenWorldDemolish_Failed_Level_3"), nullptr);
    EXPECT_EQ(Events::Count(), 3);

    // The start point stored here must become the current level, because the open world uses the
    // level as its start-point index.
    PrefsManager::SetOpenWorldUnlockLevel(2);
    ui->OnClickBackToOpenWorldFail();
    EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::OpenWorld);
    EXPECT_EQ(PrefsManager::CurrentLevel(), 2);
    EXPECT_EQ(PrefsManager::fromOpenWorld(), 1) << "the open world is rebuilt at the return pose";
    // The way back goes through the loading screen, so the load arrives after its 5.6 s.
    ctx.Seconds(6);
    EXPECT_EQ(loads, std::vector<std::string>{kPlay});
}

// ---------------------------------------------------------------- timings

TEST_F(OutcomeFlowTest, WinShowsPopUpAfterOneSecondThenThePanelThreeSecondsLater) {
    UiManager* ui = Enter(PrefsManager::CareerMode, 3);
    // The slowdown has to be lifted by LevelComplete itself; otherwise the waits below would take
    // twice as long.
    ctx.SetTimeScale(0.5f);  // the crash at the finish slows the game
    ui->LevelComplete();
    EXPECT_EQ(Time::timeScale, 1.0f);
    // The checks stand on both sides of each change: 0.95 s and 1.05 s around the pop-up at 1 s,
    // then 3.95 s and 4.05 s around the panel at 4 s.
    ctx.Seconds(0.95f);
    EXPECT_FALSE(Active(ui->CompletePopUp));
    ctx.Seconds(0.1f);
    EXPECT_TRUE(Active(ui->CompletePopUp));
    ctx.Seconds(2.9f);
    EXPECT_TRUE(Active(ui->CompletePopUp));
    EXPECT_FALSE(Active(ui->completePanel));
    // The car stays in view behind the pop-up and is hidden once the panel replaces it.
    EXPECT_TRUE(Active(spawnedCar));
    ctx.Seconds(0.1f);
    EXPECT_FALSE(Active(ui->CompletePopUp));
    EXPECT_TRUE(Active(ui->completePanel));
    EXPECT_FALSE(Active(spawnedCar));
}

TEST_F(OutcomeFlowTest, HomeShowsLoadingAndLoadsAfterFivePointSixGameSeconds) {
    UiManager* ui = Enter(PrefsManager::CareerMode, 3);
    ui->Home();
    EXPECT_TRUE(Active(ui->loading));
    ctx.SetTimeScale(0);  // a load started while paused waits for the game to run
    ctx.Seconds(10);
    EXPECT_TRUE(loads.empty());
    ctx.SetTimeScale(1);
    ctx.Seconds(5.5f);
    EXPECT_TRUE(loads.empty());
    // Nothing has even been requested at 5.5 s, so the wait lies before the load and not within
    // it.
    EXPECT_FALSE(SceneManager::loadPending());
    // Now 5.7 s of running game time, just past 5.6; the ten paused seconds did not count.
    ctx.Seconds(0.2f);
    EXPECT_EQ(loads, std::vector<std::string>{kMenu});
}

// A button that leaves the scene acts on its first press only: presses during
// the loading wait (or in the same frame) neither load again nor skip a level.
TEST_F(OutcomeFlowTest, PressesWhileALoadIsOnTheWayDoNothing) {
    struct Case {
        const char* what;
        // Pointers to member functions, so a case can list its buttons as data. A number followed
        // by one pointer, as in the first row, fills the list with that many copies.
        std::vector<void (UiManager::*)()> presses;
        float apart;  // game seconds between presses
        const char* loaded;
        int level;  // CurrentLevel afterwards
    };
    // The first press decides the target. Six presses of next, one second apart, end on level 1
    // and not 6, and a later press of the other button does not redirect the load.
    const Case cases[] = {
        {"Next once a second", {6, &UiManager::Next}, 1.0f, kPlay, 1},
        {"Home once a second", {6, &UiManager::Home}, 1.0f, kMenu, 0},
        {"Next, then Home", {&UiManager::Next, &UiManager::Home}, 1.0f, kPlay, 1},
        {"Home, then Next", {&UiManager::Home, &UiManager::Next}, 1.0f, kMenu, 0},
        {"Restart twice in a frame", {2, &UiManager::RestartScene}, 0.0f, kPlay, 0},
        {"back to the open world, then Next",
         {&UiManager::OnClickBackToOpenWorldWin, &UiManager::Next},
         1.0f,
         kPlay,
         0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UiManager* ui = Enter(PrefsManager::CareerMode, 0);
        ASSERT_NE(ui, nullptr);
        for (auto press : c.presses) {
            (ui->*press)();
            // With 0 no time passes, so both presses fall in the same frame.
            if (c.apart > 0) ctx.Seconds(c.apart);
        }
        // Counted from the last press, so a load started by any of the presses would have finished
        // and been recorded.
        ctx.Seconds(7);
        EXPECT_EQ(loads, std::vector<std::string>{c.loaded});
        EXPECT_EQ(PrefsManager::CurrentLevel(), c.level);
    }
}

// In the open world a fail offers no choice: the buttons are hidden, the restart notice is shown,
// and the scene reloads by itself after 4 s. The checks stand at 3.9 s and 4.1 s.
TEST_F(OutcomeFlowTest, OpenWorldFailRestartsTheSceneAfterFourSeconds) {
    UiManager* ui = Enter(PrefsManager::OpenWorld, 0);
    ui->LevelFail();
    EXPECT_FALSE(Active(ui->LevelFailAllButtons));
    EXPECT_TRUE(Active(ui->LevelFailAutoRestart));
    EXPECT_TRUE(Active(ui->failPanel));
    ctx.Seconds(3.9f);
    EXPECT_TRUE(loads.empty());
    ctx.Seconds(0.2f);
    EXPECT_EQ(loads, std::vector<std::string>{kPlay}) << "the active scene, reloaded by its build index";
    // The reload replaced the UI, so the new one is read through the instance; the pointer from
    // before belongs to the old scene.
    ASSERT_NE(UiManager::instance.get(), nullptr);
    EXPECT_FALSE(UiManager::instance.get()->isLevelFailed) << "the flags live for one scene";
}

TEST_F(OutcomeFlowTest, PauseStopsTimeAndResumeRestartsIt) {
    UiManager* ui = Enter(PrefsManager::CareerMode, 3);
    ui->PauseGame();
    EXPECT_EQ(Time::timeScale, 0.0f);
    EXPECT_TRUE(Active(ui->pausePanel));
    const float before = Time::time;
    // Steps one second of real time; game time must not move at all, hence the exact comparison.
    ctx.Seconds(1);
    EXPECT_EQ(Time::time, before);
    ui->Resume();
    EXPECT_EQ(Time::timeScale, 1.0f);
    EXPECT_FALSE(Active(ui->pausePanel));
}

// With the car off the ground a coin burst drops the time scale to 0.45 for two seconds. They are
// measured in real time: in slowed game time they would last about 4.4 s, and the check at 2.1 s
// would fail.
TEST_F(OutcomeFlowTest, CoinBurstInTheAirSlowsTimeForTwoRealSeconds) {
    UiManager* ui = Enter(PrefsManager::CareerMode, 3);
    auto* source = ctx.Create("coinSource");
    ui->EmitCoins(source->transform());
    EXPECT_TRUE(ui->CoinPartical.get()->isPlaying());
    EXPECT_EQ(Time::timeScale, 0.45f);
    ctx.Seconds(1.9f);
    EXPECT_EQ(Time::timeScale, 0.45f) << "counted in real time, not in slowed game time";
    ctx.Seconds(0.2f);
    EXPECT_EQ(Time::timeScale, 1.0f);

    // A pause taken during the slow motion is not undone by its end.
    ui->EmitCoins(source->transform());
    ui->PauseGame();
    // Runs past the two seconds of the slow motion, whose end would otherwise set the game going
    // behind the pause panel.
    ctx.Seconds(2.5f);
    EXPECT_EQ(Time::timeScale, 0.0f);
    // Back to normal speed, so the last check starts from 1 and would notice a slowdown.
    ui->Resume();

    // Without a driven car there is nothing in the air.
    GamePlayManager::Instance.get()->activePlayerVehicle.reset();
    ui->EmitCoins(source->transform());
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// ---------------------------------------------------------------- creation and the smaller panels

TEST_F(OutcomeFlowTest, CreationKeepsTheFirstControllerAndStartClearsTheLentCar) {
    // A loan left over from an earlier level; the new scene's start must end it.
    PrefsManager::SetTryCar(1);
    // Set before the scene loads so that its start-up finds the short delay.
    GameManager::RateUsTime = 30;
    UiManager* ui = Enter(PrefsManager::CareerMode, 3);
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(PrefsManager::FirstTimeGame(), 1);
    EXPECT_EQ(PrefsManager::GetTryCar(), 0);
    EXPECT_EQ(ui->Speedometer, speedometers[1]) << "career uses the arena speedometer";
    EXPECT_FALSE(Active(ui->StartBlankScreen));

    // The first controller must stay the instance. The newcomer removes its whole object, not just
    // the component, which is why it is looked up by name.
    ctx.Create("second UI")->AddComponent<UiManager>();
    ctx.Frames(1);
    EXPECT_EQ(UiManager::instance.get(), ui);
    EXPECT_EQ(GameObject::Find("second UI"), nullptr) << "a second controller removes its own object";

    // The frames already stepped count towards the 30 s as well, so this stops just short of it
    // and the next step crosses it.
    ctx.Seconds(29.9f);
    EXPECT_FALSE(Active(ui->rateUsAfterDelay));
    ctx.Seconds(0.2f);
    EXPECT_TRUE(Active(ui->rateUsAfterDelay));
}

TEST_F(OutcomeFlowTest, ArenaShowsTheBlankStartScreen) {
    UiManager* ui = Enter(PrefsManager::ArenaMode, 0);
    EXPECT_TRUE(Active(ui->StartBlankScreen));
    // The arena uses the second gauge, as career does, while the open world keeps the first.
    EXPECT_EQ(ui->Speedometer, speedometers[1]);
    // A second entry rebuilds the scene, so from here the speedometers list holds the gauges of
    // the new one.
    UiManager* ow = Enter(PrefsManager::OpenWorld, 0);
    EXPECT_EQ(ow->Speedometer, speedometers[0]);
}

TEST_F(OutcomeFlowTest, RepairVideoHidesItsButtonAndTheCarRewardPanelSurvivesABadIndex) {
    UiManager* ui = Enter(PrefsManager::OpenWorld, 0);
    ui->RepairVideoWatched();
    GameObject* repair = ui->repairBtn.get();
    EXPECT_FALSE(repair->activeSelf());
    // The label keeps its own flag although its parent is now hidden, so it shows again once the
    // button returns; the badge has to be switched off separately.
    EXPECT_TRUE(repair->transform()->GetChild(0)->gameObject()->activeSelf());
    EXPECT_FALSE(repair->transform()->GetChild(1)->gameObject()->activeSelf()) << "the video badge";
    EXPECT_EQ(repair->GetComponent<Image>()->color.a, 1.0f);

    Sprite picture;
    // Index 0 is left empty, so finding the picture proves that index 1 was used.
    ui->rewardedCarSprites = {nullptr, &picture};
    ui->RewardCar(1);
    EXPECT_EQ(ui->RewardCarImage.get()->sprite, &picture);
    EXPECT_TRUE(Active(ui->CarRewardPanel));
    // Hidden again so that the next call can be seen to show it.
    ui->CarRewardPanel.get()->SetActive(false);
    // The list has two entries, so 7 is out of range: it logs an error and keeps the last picture,
    // but the panel must open all the same.
    ui->RewardCar(7);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "rewardedCarSprites"));
    EXPECT_EQ(ui->RewardCarImage.get()->sprite, &picture);
    EXPECT_TRUE(Active(ui->CarRewardPanel)) << "the prize is still claimable";
}

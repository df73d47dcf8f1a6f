// Missions played through the real open world: the autodriver walks to the
// car, drives to a mission point and the offer is taken with its button, as
// a player would; then the level or race is played to its end and the way
// back leads to where the player stood.
#include <cmath>
#include <string>

#include "content/levels/OpenWorldMissions.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/OWMissionComplete.h"
#include "level/UiManager.h"
#include "missions/CheckPointLevel.h"
#include "missions/MissionReminder.h"
#include "missions/MissionTrigger.h"
#include "missions/MissionTriggerPanel.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/OpenWorld.h"

namespace {
std::string BuiltPath();

class ThroughTheOpenWorld : public OpenWorld {
protected:
    void SetUp() override {
        OpenWorld::SetUp();
        std::string error;
        ASSERT_TRUE(content::LoadOpenWorldMissions(content::OpenWorldMissionsFile(), layout, error)) << error;
    }

    const content::MissionPointLayout& PointLayout(MissionType m) const {
        for (const auto& p : layout.points)
            if (p.mission == m) return p;
        return layout.points.front();
    }

    // A driver of our own on `route`, as --autodrive places one.
    AutoDriver* StartDriver(const content::DriveRoute& route) {
        if (auto* old = driver.get()) Object::Destroy(old->gameObject());
        auto* d = GameObject::Create("TestDriver")->AddComponent<AutoDriver>();
        d->checkpoints = route.checkpoints;
        d->speeds = route.speeds;
        driver = d;
        return d;
    }
    void StopDriver() {
        if (auto* d = driver.get()) Object::Destroy(d->gameObject());
        driver.reset();
        ctx.Frames(1);
        for (const char* name : {"Gas", "Left", "Right"})
            if (auto* p = AutoDriver::FindPedal(name)) p->Release();
    }
    // Runs until `done` holds or `limit` seconds of game time have passed.
    template <class F>
    bool RunUntil(F done, float limit) {
        for (float t = 0; t < limit; t += TestContext::kFrame) {
            if (done()) return true;
            ctx.Frames(1);
        }
        return done();
    }
    // Holds the handbrake until the car stands still (the brake pedal would
    // go on into reverse).
    void Halt() {
        auto* handbrake = AutoDriver::FindPedal("Handbrake");
        if (handbrake) handbrake->Hold(1);
        RunUntil(
            [] {
                auto* car = Car();
                auto* vc = car ? car->controller.get() : nullptr;
                return !vc || std::fabs(vc->speed) < 0.2f;
            },
            10);
        ctx.Seconds(0.5f);
        if (handbrake) handbrake->Release();
    }
    // From the first start point, on foot: to the car, then along the point's route into its portal.
    void DriveInto(MissionType mission) {
        StartDriver(PointLayout(mission).route);
        ASSERT_TRUE(RunUntil([mission] { return Car() && Offering(mission); }, 120))
            << content::MissionName(mission) << " point not reached; car at "
            << (Car() ? ToString(Car()->transform()->position()) : std::string("none"));
        // On into the portal a little before stopping.
        ctx.Seconds(0.5f);
        StopDriver();
        Halt();
        ASSERT_TRUE(Offering(mission)) << "the car stopped inside the portal";
    }
    bool Click(const char* name) {
        Button* b = FindButton(name);
        return b && b->Press();
    }
    // Lets the level's own driver play it to the reward panel, then claims.
    void WinLevel() {
        auto* level = LM().Level.get();
        ASSERT_NE(level, nullptr);
        auto* own = level->GetComponent<AutoDriver>();
        ASSERT_NE(own, nullptr);
        own->enabled = true;
        ASSERT_TRUE(RunUntil([] { return Ui().isLevelComplete && Shown(Ui().completePanel.get()); }, 300))
            << LM().LevelPath << " not won";
    }

    content::OpenWorldMissionsLayout layout;
    Ref<AutoDriver> driver;
};

std::string BuiltPath() {
    auto* lm = LevelManager::instance.get();
    return lm ? lm->LevelPath : "";
}

std::string SceneName() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
}
}  // namespace

TEST_F(ThroughTheOpenWorld, TheDemolitionOfferIsWonAndLeadsBackToWhereTheCarStood) {
    Enter();
    DriveInto(MissionType::Demolish);
    const Vector3 stood = Car()->transform()->position();
    const float heading = Car()->transform()->eulerAngles().y;
    ASSERT_TRUE(Click("OnClickStartDemolishMode"));
    EXPECT_TRUE(GM().OpenworldPoseSaved);
    EXPECT_EQ(GM().OpenworldPlayerPos, stood);
    ASSERT_TRUE(RunUntil([] { return BuiltPath() == "Demolish/Level1"; }, 8));
    WinLevel();
    EXPECT_EQ(PrefsManager::OWDemolitionUnlockLevel(), 1);
    EXPECT_EQ(Reported("OpenWorldDemolish_Complete_Level_1"), 1);

    ctx.Seconds(2);
    ASSERT_TRUE(Click("Claim"));
    ASSERT_TRUE(RunUntil([] { return FindButton("OnClickBackToOpenWorldWin") != nullptr; }, 10));
    ASSERT_TRUE(Click("OnClickBackToOpenWorldWin"));
    ASSERT_TRUE(RunUntil(
        [] {
            auto* lm = LevelManager::instance.get();
            return PrefsManager::GetGameMode() == PrefsManager::OpenWorld && lm && lm->fromopenworld && Car();
        },
        8));
    ctx.Seconds(1);
    ASSERT_NE(Car(), nullptr);
    EXPECT_LT(Vector3::Distance(Car()->transform()->position(), stood), 1.0f);
    EXPECT_NEAR(Mathf::DeltaAngle(Car()->transform()->eulerAngles().y, heading), 0, 3);
    EXPECT_FALSE(Shown(Panel().gameObject())) << "back at the point, its offer does not open again";
}

TEST_F(ThroughTheOpenWorld, TheRemindersAcceptedChallengeIsWonFromTheOpenWorld) {
    GameManager::AutoAcceptMission = true;
    Enter();
    ASSERT_TRUE(RunUntil([] { return Shown(Reminder().MissionReminderPanel.get()); }, 95));
    EXPECT_EQ(Reminder().panelText.get()->text, "CHALLENGE LEVEL");
    ASSERT_TRUE(RunUntil([] { return BuiltPath() == "Career/Level1"; }, 20));
    EXPECT_EQ(PrefsManager::fromOpenWorld(), 1);
    EXPECT_EQ(Reported("OpenWorldCareer_Start_Level_1"), 1);
    WinLevel();
    EXPECT_EQ(Reported("OpenWorldCareer_Complete_Level_1"), 1);
    EXPECT_EQ(PrefsManager::OWCareerUnlockedLevel(), 1);
}

TEST_F(ThroughTheOpenWorld, ACheckpointRaceIsWonPaidOnceAndEndsWhereItBegan) {
    PrefsManager::SetCurrentGold(100);
    PrefsManager::SetCurrentGems(2);
    Enter();
    DriveInto(MissionType::CheckPoint);
    const Vector3 stood = Car()->transform()->position();
    ASSERT_TRUE(Click("OnclickStartCheckPointMission"));
    CheckPointLevel* race = Race(0);
    ASSERT_TRUE(Shown(race->gameObject()));
    EXPECT_LT(Vector3::Distance(Car()->transform()->position(), race->SpawnPoint.get()->position()), 0.5f);
    EXPECT_EQ(LevelManager::instance.get()->CurrentMission, MissionType::Collectable)
        << "a race leaves the mission state free roaming, so the way back restores the pose";

    StartDriver(layout.races[0].route);
    Ref<OWMissionComplete> paid = Ui().OwMissionCompPanel;
    ASSERT_TRUE(RunUntil([&] { return Shown(paid.get()->gameObject()); }, 120)) << "race not finished";
    StopDriver();
    EXPECT_EQ(Reported("CheckPointMode_Complete_Level_1"), 1);
    EXPECT_EQ(PrefsManager::CPMissionUnlock_(), 1);
    ctx.Seconds(4);
    EXPECT_EQ(PrefsManager::CurrentGold(), 100 + race->RewardCoins);
    EXPECT_EQ(PrefsManager::CurrentGems(), 2 + race->RewardGems);

    ASSERT_TRUE(Click("EndMissionBackToOW"));
    ctx.Seconds(6);
    ASSERT_NE(Car(), nullptr);
    EXPECT_TRUE(Car()->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(Car()->transform()->position(), stood), 1.0f);
    EXPECT_FALSE(Shown(race->gameObject()));
    EXPECT_TRUE(Shown(LM().AllMissionTriggers.get()));
    EXPECT_FALSE(Reminder().stopMissionReminder) << "reminders run again";
    EXPECT_EQ(PrefsManager::CurrentGold(), 100 + race->RewardCoins) << "paid once";
    EXPECT_EQ(PrefsManager::CurrentGems(), 2 + race->RewardGems);
}

struct OfferRow {
    const char* id;
    MissionType mission;
    const char* button;  // empty: its start stays hidden
    const char* scene;   // loaded 5.6 s later; empty: none
    const char* mode;
    int fromOpenWorld;
    bool poseSaved;
};

class OfferRows : public ThroughTheOpenWorld, public ::testing::WithParamInterface<OfferRow> {};

TEST_P(OfferRows, DoWhatTheirRowsSay) {
    const OfferRow& row = GetParam();
    PrefsManager::SetOpenWorldUnlockLevel(1);
    Enter();
    DriveInto(row.mission);
    if (!*row.button) {
        EXPECT_EQ(FindButton("OnClickStartHuntingChallenge"), nullptr) << "its start stays hidden";
        ctx.Seconds(10);
        EXPECT_TRUE(Offering(row.mission)) << "the offer stays while the car stands in the portal";
        EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::OpenWorld);
        return;
    }
    const Vector3 stood = Car()->transform()->position();
    ASSERT_TRUE(Click(row.button));
    EXPECT_TRUE(Shown(Ui().loading.get()));
    EXPECT_EQ(GM().OpenworldPoseSaved, row.poseSaved);
    if (row.poseSaved) {
        EXPECT_EQ(GM().OpenworldPlayerPos, stood);
    }
    EXPECT_EQ(PrefsManager::fromOpenWorld(), row.fromOpenWorld);
    ctx.Seconds(5.5f);
    const std::string before = SceneName();
    int loads = 0;
    auto listener = SceneManager::sceneLoaded.AddListener([&](const Scene&) { ++loads; });
    ctx.Seconds(0.2f);
    ctx.Frames(3);
    SceneManager::sceneLoaded.RemoveListener(listener);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SceneName(), row.scene) << "was " << before;
    EXPECT_EQ(PrefsManager::GetGameMode(), row.mode);
    if (row.mission == MissionType::City) {
        EXPECT_EQ(PrefsManager::CurrentLevel(), 1) << "the next start point";
        EXPECT_EQ(Car(), nullptr) << "on foot, as a fresh start";
    }
    if (row.mission == MissionType::Arena) {
        ASSERT_NE(LevelManager::instance.get(), nullptr);
        EXPECT_TRUE(Shown(LM().ArenaEnv.get()->gameObject()));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Offers, OfferRows,
    ::testing::Values(
        // The city starts afresh at the next start point, on foot: no return pose.
        OfferRow{"City", MissionType::City, "onClickStartCityMode", "Gameplay", "OpenWorldMode", 0, false},
        OfferRow{"Arena", MissionType::Arena, "OnClickStartArenaMode", "Arena", "ArenaMode", 1, true},
        OfferRow{"Hunting", MissionType::Hunting, "", "", "", 0, false}),
    [](const ::testing::TestParamInfo<OfferRow>& info) { return std::string(info.param.id); });

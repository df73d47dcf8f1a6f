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
#include "tests/missions/ThroughTheOpenWorld.h"

namespace {
// Gives an empty string while no LevelManager exists, so a waiting condition can call it on each
// poll across a scene change without touching a null pointer.
std::string BuiltPath() {
    auto* lm = LevelManager::instance.get();
    return lm ? lm->LevelPath : "";
}

// Empty when there is no active scene, which then fails a name comparison instead of crashing it.
std::string SceneName() {
    Scene* s = SceneManager::GetActiveScene();
    return s ? s->name() : "";
}
}  // namespace

TEST_F(ThroughTheOpenWorld, TheDemolitionOfferIsWonAndLeadsBackToWhereTheCarStood) {
    Enter();
    DriveInto(MissionType::Demolish);
    // Place and heading are read before the click because they serve twice: at once against the
    // pose the GameManager saved, and after the win against the car standing in the reloaded
    // world.
    const Vector3 stood = Car()->transform()->position();
    const float heading = Car()->transform()->eulerAngles().y;
    ASSERT_TRUE(Click("OnClickStartDemolishMode"));
    EXPECT_TRUE(GM().OpenworldPoseSaved);
    EXPECT_EQ(GM().OpenworldPlayerPos, stood);
    // The level is not built at the click itself, so its path is polled with a limit of 8 instead
    // of being read straight away.
    ASSERT_TRUE(RunUntil([] { return BuiltPath() == "Demolish/Level1"; }, 8));
    WinLevel();
    EXPECT_EQ(PrefsManager::OWDemolitionUnlockLevel(), 1);
    EXPECT_EQ(Reported("OpenWorldDemolish_Complete_Level_1"), 1);

    // Claim has to be clicked first; only then does the test wait for the button that leads back
    // to the open world.
    ctx.Seconds(2);
    ASSERT_TRUE(Click("Claim"));
    ASSERT_TRUE(RunUntil([] { return FindButton("OnClickBackToOpenWorldWin") != nullptr; }, 10));
    ASSERT_TRUE(Click("OnClickBackToOpenWorldWin"));
    // The game mode alone does not prove the way back is finished. The level manager must also be
    // there, marked as entered from the open world, and a car must exist, since its transform is
    // read next.
    ASSERT_TRUE(RunUntil(
        [] {
            auto* lm = LevelManager::instance.get();
            return PrefsManager::GetGameMode() == PrefsManager::OpenWorld && lm && lm->fromopenworld && Car();
        },
        8));
    ctx.Seconds(1);
    ASSERT_NE(Car(), nullptr);
    EXPECT_LT(Vector3::Distance(Car()->transform()->position(), stood), 1.0f);
    // DeltaAngle takes the shorter way round, so headings of 359 and 1 degrees count as 2 apart
    // and pass, where a plain subtraction would give 358.
    EXPECT_NEAR(Mathf::DeltaAngle(Car()->transform()->eulerAngles().y, heading), 0, 3);
    EXPECT_FALSE(Shown(Panel().gameObject())) << "back at the point, its offer does not open again";
}

TEST_F(ThroughTheOpenWorld, TheRemindersAcceptedChallengeIsWonFromTheOpenWorld) {
    // Set before the world is entered. The test clicks no offer: with this flag on, the reminder's
    // challenge must start by itself once its panel has shown.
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
    // Both balances start above zero so the reward is checked as an addition. A payout that
    // overwrote the balance would miss 100 + RewardCoins.
    PrefsManager::SetCurrentGold(100);
    PrefsManager::SetCurrentGems(2);
    Enter();
    DriveInto(MissionType::CheckPoint);
    const Vector3 stood = Car()->transform()->position();
    ASSERT_TRUE(Click("OnclickStartCheckPointMission"));
    // The race object is used again after the way back, so it has to outlive the race: it is
    // hidden at the end, not destroyed.
    CheckPointLevel* race = Race(0);
    ASSERT_TRUE(Shown(race->gameObject()));
    EXPECT_LT(Vector3::Distance(Car()->transform()->position(), race->SpawnPoint.get()->position()), 0.5f);
    EXPECT_EQ(LevelManager::instance.get()->CurrentMission, MissionType::Collectable)
        << "a race leaves the mission state free roaming, so the way back restores the pose";

    // The route has index 0, as does Race(0) above; the two must name the same race, or the driver
    // would follow checkpoints that are not the active ones.
    StartDriver(layout.races[0].route);
    Ref<OWMissionComplete> paid = Ui().OwMissionCompPanel;
    ASSERT_TRUE(RunUntil([&] { return Shown(paid.get()->gameObject()); }, 120)) << "race not finished";
    StopDriver();
    EXPECT_EQ(Reported("CheckPointMode_Complete_Level_1"), 1);
    EXPECT_EQ(PrefsManager::CPMissionUnlock_(), 1);
    // The reward is not expected at the moment the panel shows, so the balances are read 4 s
    // later, and once more after the return to catch a second payment.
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

// One open world offer and what its click must lead to. The pose and origin fields are checked
// right after the click, scene and mode once the load is through.
struct OfferRow {
    const char* id;
    MissionType mission;
    const char* button;
    const char* scene;  // loaded 5.6 s later
    const char* mode;
    int fromOpenWorld;
    // When true, the saved position must also equal the place where the car stood.
    bool poseSaved;
};

class OfferRows : public ThroughTheOpenWorld, public ::testing::WithParamInterface<OfferRow> {};

TEST_P(OfferRows, DoWhatTheirRowsSay) {
    const OfferRow& row = GetParam();
    PrefsManager::SetOpenWorldUnlockLevel(1);
    Enter();
    DriveInto(row.mission);
    const Vector3 stood = Car()->transform()->position();
    ASSERT_TRUE(Click(row.button));
    EXPECT_TRUE(Shown(Ui().loading.get()));
    EXPECT_EQ(GM().OpenworldPoseSaved, row.poseSaved);
    if (row.poseSaved) {
        EXPECT_EQ(GM().OpenworldPlayerPos, stood);
    }
    EXPECT_EQ(PrefsManager::fromOpenWorld(), row.fromOpenWorld);
    // Waits until just before the load at 5.6 s. The listener then lives only from 5.5 s to a few
    // frames past 5.7 s, so a count of one proves both the moment of the load and that it happens
    // once.
    ctx.Seconds(5.5f);
    const std::string before = SceneName();
    int loads = 0;
    auto listener = SceneManager::sceneLoaded.AddListener([&](const Scene&) { ++loads; });
    ctx.Seconds(0.2f);
    ctx.Frames(3);
    // The listener writes to a local by reference, so it is taken off before that local goes out
    // of scope.
    SceneManager::sceneLoaded.RemoveListener(listener);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SceneName(), row.scene) << "was " << before;
    EXPECT_EQ(PrefsManager::GetGameMode(), row.mode);
    // City alone leaves the player without a car, which is why this row saves no pose and Car()
    // must be null here.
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
        OfferRow{"Arena", MissionType::Arena, "OnClickStartArenaMode", "Arena", "ArenaMode", 1, true}),
    [](const ::testing::TestParamInfo<OfferRow>& info) { return std::string(info.param.id); });

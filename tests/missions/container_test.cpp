// The container challenge in the real open world: which level and prize a
// scene offers, the cut-scene and the countdown, the progress along the path,
// winning once, the claim, and the ways a level is lost.
#include <string>
#include <vector>

#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/LevelManager.h"
#include "level/OWMissionComplete.h"
#include "level/UiManager.h"
#include "missions/ContainerLevel.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/DoorTrigger.h"
#include "missions/MissionReminder.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/OpenWorld.h"

namespace {
// Runs container levels from offer to win or loss in the simulated open world. The stored level
// and the car keys are written before Enter, because the offered level and its prize are chosen
// from them. Driving onto the start pad then plays the cut-scene, after which the countdown runs
// until the level is won, the car leaves the deck or time is up. Most tests move the car or the
// clock and read the result from the UI, the level manager and the prefs, while wins and deck
// exits are called directly on the level.
class Containers : public OpenWorld {
protected:
    static ContainerLevelsManager& Manager() { return *LM().ContainerLevelmanager.get(); }
    // Null when no level is offered, so tests that may meet that case check it before going on.
    static ContainerLevel* Level() { return Manager().CurrentLevel.get(); }
    // Marks the cars as owned by setting their keys to 1. Call it before Enter, since the prize is
    // picked from these keys.
    static void Own(const std::vector<int>& cars) {
        for (int n : cars) Prefs::SetInt(PrefsManager::PlayerKey(n), 1);
    }
    // Into the zone on the start pad, facing along the deck.
    void EnterZone() {
        ContainerLevel* level = Level();
        const Vector3 a = level->controlPoints[0].get()->position(),
                      b = level->controlPoints[1].get()->position();
        // Atan2(dx, dz) gives the yaw from the first control point to the second: 0 looks along
        // +z, and a deck running along +x gives 90 degrees.
        Place(Car()->transform(), level->transform()->position() + Vector3(0, 0.2f, 0),
              Mathf::Atan2(b.x - a.x, b.z - a.z) * Mathf::Rad2Deg);
        ctx.Frames(2);
    }
    // Out of the zone, further along the deck.
    void LeaveZone() {
        ContainerLevel* level = Level();
        const Vector3 a = level->controlPoints[0].get()->position(),
                      b = level->controlPoints[1].get()->position();
        // 14 units from the first control point towards the second, which is off the start zone
        // but still on the deck. The yaw is kept.
        Place(Car()->transform(), a + (b - a).normalized() * 14 + Vector3(0, 0.2f, 0),
              Car()->transform()->eulerAngles().y);
        ctx.Frames(2);
    }
    // In car 0 on level `stored`'s start pad, its cut-scene over and the countdown running.
    void StartLevel(int stored = 0) {
        PrefsManager::SetContainerLevels(stored);
        Enter();
        ASSERT_NE(Drive(0), nullptr);
        EnterZone();
        // The cut-scene takes 4 s and its ending another 0.5 s; the extra 0.2 s makes sure that
        // the countdown has begun.
        ctx.Seconds(4.7f);
        // A failed ASSERT_* leaves only this helper. The failure is recorded, but the calling test
        // carries on.
        ASSERT_TRUE(Ui().ContainerChallengeStarted);
    }
};

struct SetUpRow {
    const char* id;
    std::vector<int> owned;
    int stored;
    int level;  // -1: none offered
    int prize;
    const char* line;  // a log line that says what happened, or empty
};

class SetUpRows : public Containers, public ::testing::WithParamInterface<SetUpRow> {};

TEST_P(SetUpRows, OfferTheirLevelWithTheFirstCarNotOwned) {
    const SetUpRow& row = GetParam();
    Own(row.owned);
    PrefsManager::SetContainerLevels(row.stored);
    Enter();
    ContainerLevelsManager& m = Manager();
    if (*row.line) {
        EXPECT_TRUE(ctx.log().Contains(row.line)) << row.line;
    }
    // A row with level -1 matches no index, so it expects every level to be hidden.
    for (size_t i = 0; i < m.Levels.size(); ++i)
        EXPECT_EQ(Shown(m.Levels[i].get()->gameObject()), static_cast<int>(i) == row.level) << "level " << i;
    if (row.level < 0) {
        EXPECT_EQ(Level(), nullptr);
        return;
    }
    ASSERT_EQ(Level(), m.Levels[static_cast<size_t>(row.level)].get());
    // The label counts from one: index 2 shows "LEVEL 3".
    EXPECT_EQ(Level()->LevelNumber.get()->text, "LEVEL " + std::to_string(row.level + 1));
    // The prize is the lowest-numbered car not owned. With 1 and 3 owned it is 2, because car 0
    // counts as owned without a key.
    EXPECT_EQ(m.prizeCar(), row.prize);
    EXPECT_EQ(Level()->RewardedCarIndex, row.prize);
    // An out-of-range number is also corrected in the prefs: a stored 7 or -2 reads back as 0.
    EXPECT_EQ(PrefsManager::ContainerLevels(), row.level);
    // The prize's look-alike stands on the prize spot; its door zone is off.
    GameObject* copy = m.prizeCopy();
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->transform()->parent(), Level()->RewardedCar.get());
    EXPECT_EQ(copy->transform()->localPosition(), Vector3::zero());
    // Passing true includes inactive children; without it, doors that are switched off would be
    // left out and the loop would check nothing.
    for (auto* door : copy->GetComponentsInChildren<DoorTrigger>(true))
        EXPECT_FALSE(door->gameObject()->activeSelf());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, SetUpRows,
    ::testing::Values(SetUpRow{"CarsZeroToThreeOwned", {0, 1, 2, 3}, 2, 2, 4, ""},
                      // Car 0 is everyone's, whatever its key says.
                      SetUpRow{"NothingWrittenYet", {}, 0, 0, 1, ""},
                      SetUpRow{"AGapInTheGarage", {1, 3}, 1, 1, 2, ""},
                      SetUpRow{"PastTheLevels", {}, 7, 0, 1, "past the 3 levels"},
                      SetUpRow{"BelowZero", {}, -2, 0, 1, "past the 3 levels"},
                      SetUpRow{"EveryCarOwned",
                               {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20},
                               0,
                               -1,
                               0,
                               "every car is owned"}),
    [](const ::testing::TestParamInfo<SetUpRow>& info) { return std::string(info.param.id); });

TEST_F(Containers, TheCutScenePlaysOnceThenTheCountdownAndAQuickReturnIsIgnored) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    ContainerLevel* level = Level();
    // Held down before the zone is entered, so the zero checked below can only come from the pedal
    // being released on entry.
    Car()->controller.get()->gasInput = 1;
    EnterZone();
    EXPECT_TRUE(Shown(level->CutSceneCamera.get()));
    EXPECT_FALSE(Shown(LM().carControlles[0].get())) << "no driving while it runs";
    EXPECT_EQ(Car()->controller.get()->gasInput, 0) << "nor a held pedal";
    EXPECT_TRUE(Shown(level->LevelContent.get()));
    EXPECT_TRUE(LM().IsContainerLevelPlaying);
    EXPECT_TRUE(Reminder().stopMissionReminder);
    EXPECT_FALSE(Ui().ContainerChallengeStarted) << "the countdown waits for the cut-scene";
    EXPECT_TRUE(ctx.log().Contains("cutsceneplayed"));

    // The camera's pass is 4 s, then half a second to end it.
    ctx.Seconds(4.3f);
    EXPECT_TRUE(Shown(level->CutSceneCamera.get()));
    ctx.Seconds(0.4f);
    EXPECT_FALSE(Shown(level->CutSceneCamera.get()));
    EXPECT_TRUE(Shown(LM().carControlles[0].get()));
    ASSERT_TRUE(Ui().ContainerChallengeStarted);
    EXPECT_TRUE(Shown(Ui().ContainerChallengePanel.get()));
    EXPECT_EQ(LM().CurrentMission, MissionType::Container);
    EXPECT_EQ(Ui().ContaineChallenegeTime.get()->text, "00:44");

    // Out and in again within 3 s: ignored; the countdown runs on.
    ctx.Seconds(1);
    LeaveZone();
    EnterZone();
    // One second has gone from 00:44. A restart would have put 00:44 back.
    EXPECT_EQ(Ui().ContaineChallenegeTime.get()->text, "00:43");
    EXPECT_EQ(ctx.log().Count("cutsceneNOtplayed"), 0);
    // After them, an entry starts the countdown again (no cut-scene).
    ctx.Seconds(2.5f);
    LeaveZone();
    EnterZone();
    // Checked as more than none, because the number of times the line is logged for one entry is
    // not what matters here.
    EXPECT_GT(ctx.log().Count("cutsceneNOtplayed"), 0);
    EXPECT_FALSE(Shown(level->CutSceneCamera.get()));
    EXPECT_EQ(Ui().ContaineChallenegeTime.get()->text, "00:44");
}

TEST_F(Containers, TheBarFollowsTheCarAlongTheDeck) {
    StartLevel();
    ContainerLevel* level = Level();
    const Vector3 a = level->controlPoints[0].get()->position(),
                  b = level->controlPoints[1].get()->position();
    const Vector3 c = level->controlPoints[2].get()->position();
    // The path has three control points, so its length is that of the two segments.
    const float total = Vector3::Distance(a, b) + Vector3::Distance(b, c);
    // On the first segment, 20 m along it.
    Place(Car()->transform(), a + (b - a).normalized() * 20 + Vector3(0, 0.2f, 0));
    ctx.Frames(2);
    // Measured from where the car really is after the frames, as physics may have shifted it from
    // the 20 units it was placed at. Height is dropped so that the car's rise above the deck does
    // not count.
    const float along = Vector3::Distance(
        Vector3(a.x, 0, a.z), Vector3(Car()->transform()->position().x, 0, Car()->transform()->position().z));
    EXPECT_NEAR(Ui().ContaineChallenegeDistanceBar.get()->fillAmount, along / total, 0.01f);
    // At the prize pad: all done.
    Place(Car()->transform(), c + Vector3(0, 0.2f, 0));
    ctx.Frames(2);
    EXPECT_EQ(Ui().ContaineChallenegeDistanceBar.get()->fillAmount, 1.0f);
}

struct PathRow {
    const char* id;
    std::vector<Vector2> points;
    Vector2 at;
    float remaining;
};

class PathRows : public Containers, public ::testing::WithParamInterface<PathRow> {};

TEST_P(PathRows, MeasureWhatIsLeftAlongThePath) {
    const PathRow& row = GetParam();
    // A bare level built outside the open world, so the row's points are its entire path.
    auto* level = ctx.Create("Level")->AddComponent<ContainerLevel>();
    for (const Vector2& p : row.points) {
        Transform* point = ctx.Create("Point", level->transform())->transform();
        // The row's y becomes z. The points lie at height 5 while the query below is at height 0,
        // so a result that counted height would miss the expected value.
        point->SetPosition(Vector3(p.x, 5, p.y));
        level->controlPoints.push_back(point);
    }
    EXPECT_NEAR(level->CalculateRemainingDistance(Vector3(row.at.x, 0, row.at.y)), row.remaining, 0.001f);
}

// Two legs of 10 units with a right angle between them, 20 in all. From (0, 5) there are 5 left on
// the first leg plus 10 on the second, so 15. The point (3, 4) is on neither leg and is 5 from the
// start, 6.7 from the corner and 9.2 from the end, so it counts as the start and gives 20.
const std::vector<Vector2> kBend{{0, 0}, {0, 10}, {10, 10}};
INSTANTIATE_TEST_SUITE_P(
    Paths, PathRows,
    ::testing::Values(PathRow{"OnePoint", {{3, 3}}, {40, -7}, 0}, PathRow{"NoPoints", {}, {1, 1}, 0},
                      // Nearest the start, on no segment: the whole length from it.
                      PathRow{"BeforeTheStart", kBend, {0, -5}, 20},
                      PathRow{"OffToTheSide", kBend, {3, 4}, 20},
                      PathRow{"OnTheFirstSegment", kBend, {0, 5}, 15},
                      // Half way along the second: as near its start as its end, and the first wins.
                      PathRow{"OnTheSecondSegment", kBend, {5, 10}, 5},
                      PathRow{"AtTheEnd", kBend, {10, 10}, 0}, PathRow{"PastTheEnd", kBend, {14, 12}, 0}),
    [](const ::testing::TestParamInfo<PathRow>& info) { return std::string(info.param.id); });

// With no length to go (one control point), the bar is full, not 0/0.
TEST_F(Containers, APathWithNoLengthGivesAFullBar) {
    StartLevel();
    ContainerLevel* level = Level();
    // Shortened only after the level is running, so the calculation has to be started again for
    // the bar to use the single point.
    level->controlPoints.resize(1);
    level->StartCalculatePath();
    ctx.Frames(2);
    EXPECT_EQ(Ui().ContaineChallenegeDistanceBar.get()->fillAmount, 1.0f);
}

struct WinRow {
    int stored;
    int next;
};

class WinRows : public Containers, public ::testing::WithParamInterface<WinRow> {};

TEST_P(WinRows, AWinCountsOnceAndTheLastLevelWraps) {
    StartLevel(GetParam().stored);
    // Called directly in place of driving to the prize; StartLevel has already brought the level
    // to the running state that a win needs.
    Level()->UnlockCar();
    EXPECT_TRUE(Shown(Ui().CarRewardPanel.get()));
    EXPECT_FALSE(Shown(LM().carControlles[0].get())) << "the reward panels take over from the pedals";
    EXPECT_TRUE(LM().ConterMissionStatus);
    EXPECT_FALSE(LM().IsContainerLevelPlaying);
    EXPECT_EQ(PrefsManager::ContainerLevels(), GetParam().next);
    // Both ways of completing the level are tried again. Starting from level 0, a second count
    // would store 2 instead of 1.
    Level()->UnlockCar();
    Manager().LevelComplete();
    EXPECT_EQ(PrefsManager::ContainerLevels(), GetParam().next) << "counted once";
}

INSTANTIATE_TEST_SUITE_P(Wins, WinRows, ::testing::Values(WinRow{0, 1}, WinRow{1, 2}, WinRow{2, 0}),
                         [](const ::testing::TestParamInfo<WinRow>& info) {
                             return "Level" + std::to_string(info.param.stored + 1);
                         });

TEST_F(Containers, TheClaimOwnsSelectsAndPaysTheCarOnce) {
    // Cars 0 to 3 are owned, which makes car 4 the prize.
    Own({0, 1, 2, 3});
    PrefsManager::SetLastUnlockedCar(3);
    PrefsManager::SetCurrentGold(10);
    PrefsManager::SetCurrentGems(1);
    StartLevel(2);
    ASSERT_EQ(Manager().prizeCar(), 4);
    // Nothing to claim before the win.
    Ui().OnclickRewardClaimed();
    EXPECT_EQ(PrefsManager::GetPlayerState(4), 0);
    Level()->UnlockCar();
    ASSERT_TRUE(FindButton("OnclickRewardClaimed")->Press());
    EXPECT_EQ(PrefsManager::GetPlayerState(4), 1);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 4);
    EXPECT_EQ(PrefsManager::fromOpenWorld(), 0);
    EXPECT_EQ(PrefsManager::LastUnlockedCar(), 3) << "ownership is written as the car key alone";
    EXPECT_TRUE(Shown(Ui().OwMissionCompPanel.get()->gameObject()));
    // The claim adds 250 gold to the 10 and 120 gems to the 1.
    EXPECT_EQ(PrefsManager::CurrentGold(), 260);
    EXPECT_EQ(PrefsManager::CurrentGems(), 121);
    ASSERT_TRUE(FindButton("OnclickRewardClaimed")->Press());
    // Time for any delayed payment from the second press to show up in the balances.
    ctx.Seconds(4);
    EXPECT_EQ(PrefsManager::CurrentGold(), 260) << "a second press pays nothing";
    EXPECT_EQ(PrefsManager::CurrentGems(), 121);
}

// Time up behind the reward panels changes nothing of the win.
TEST_F(Containers, AWinStopsTheCountdown) {
    StartLevel();
    Level()->UnlockCar();
    const std::string stopped = Ui().ContaineChallenegeTime.get()->text;
    // Longer than the whole challenge, so a countdown still running would have reached zero and
    // lost the level.
    ctx.Seconds(Level()->ChallengeTime + 1);
    EXPECT_EQ(Ui().ContaineChallenegeTime.get()->text, stopped);
    EXPECT_TRUE(Shown(Level()->LevelContent.get()));
    EXPECT_EQ(LM().CurrentMission, MissionType::Container) << "continue reloads the scene with the prize";
    EXPECT_TRUE(Reminder().stopMissionReminder) << "no reminder over the reward panels";
    EXPECT_TRUE(Shown(Ui().CarRewardPanel.get()));
    EXPECT_FALSE(Shown(Ui().ContainerChallengePanel.get()));
}

struct LossRow {
    const char* id;
    // The stages build on each other: a row at stage 2 also enters the zone, and one at stage 3
    // does both before it wins.
    int stage;  // 0 before the zone, 1 during the cut-scene, 2 running, 3 won
    bool lost;
};

class LossRows : public Containers, public ::testing::WithParamInterface<LossRow> {};

TEST_P(LossRows, LeavingTheDeckLosesOnlyARunningLevel) {
    const LossRow& row = GetParam();
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    if (row.stage >= 1) EnterZone();
    if (row.stage >= 2) ctx.Seconds(4.7f);
    if (row.stage >= 3) Level()->UnlockCar();
    // Whether the content shows depends on the stage, so rows that are not lost are compared with
    // the state just before the exit.
    const bool contentBefore = Shown(Level()->LevelContent.get());
    Level()->OnBoundaryExit();
    // A level can be lost as soon as the zone is entered, even before its countdown starts; before
    // the zone or after a win the exit changes nothing.
    EXPECT_EQ(ctx.log().Contains("Boundry Exit"), row.lost);
    EXPECT_EQ(Shown(Level()->LevelContent.get()), row.lost ? false : contentBefore);
    if (row.lost) {
        EXPECT_FALSE(Ui().ContainerChallengeStarted);
        EXPECT_EQ(LM().CurrentMission, MissionType::Non);
        EXPECT_FALSE(LM().IsContainerLevelPlaying);
        EXPECT_FALSE(Reminder().stopMissionReminder);
    }
}

INSTANTIATE_TEST_SUITE_P(Stages, LossRows,
                         ::testing::Values(LossRow{"BeforeTheZone", 0, false},
                                           LossRow{"DuringTheCutScene", 1, true}, LossRow{"Running", 2, true},
                                           LossRow{"Won", 3, false}),
                         [](const ::testing::TestParamInfo<LossRow>& info) {
                             return std::string(info.param.id);
                         });

TEST_F(Containers, TimeUpLosesTheLevelAndThePrizeCannotBeWonAfter) {
    StartLevel();
    ctx.Seconds(Level()->ChallengeTime);
    EXPECT_EQ(Ui().ContaineChallenegeTime.get()->text, "00:00");
    EXPECT_FALSE(Shown(Level()->LevelContent.get()));
    EXPECT_EQ(LM().CurrentMission, MissionType::Non);
    // Reaching the prize after the loss must neither open the reward panel nor move the stored
    // level on.
    Level()->UnlockCar();
    EXPECT_FALSE(Shown(Ui().CarRewardPanel.get()));
    EXPECT_EQ(PrefsManager::ContainerLevels(), 0);
}

TEST_F(Containers, ThePrizeIsNotWonBeforeTheLevelStarts) {
    Enter();
    // The zone has not been entered, so there is no running level to win.
    Level()->UnlockCar();
    EXPECT_FALSE(Shown(Ui().CarRewardPanel.get()));
    EXPECT_FALSE(LM().ConterMissionStatus);
    EXPECT_EQ(PrefsManager::ContainerLevels(), 0);
}

TEST_F(Containers, ClaimRewardLoadsTheSceneAgainTwoSecondsLater) {
    Enter();
    int loads = 0;
    // Added after Enter, so the load that brought the world up is not counted.
    auto listener = SceneManager::sceneLoaded.AddListener([&](const Scene&) { ++loads; });
    Manager().StartCoroutine(Manager().ClaimReward());
    // 1.9 s and then 2.2 s bracket the two-second wait. The few frames after that let the
    // requested load finish and report itself.
    ctx.Seconds(1.9f);
    EXPECT_EQ(loads, 0);
    ctx.Seconds(0.3f);
    ctx.Frames(3);
    EXPECT_EQ(loads, 1);
    // The listener holds a reference to the local counter, while the event is static and outlives
    // the test. Left in place, it would write through a dead reference on the next scene load.
    SceneManager::sceneLoaded.RemoveListener(listener);
}
}  // namespace

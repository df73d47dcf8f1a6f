// The open world's in-world challenges played through the real world: the
// autodriver takes the car to the hunt's targets, along a container level's
// deck to its prize and over the stunt ramp, as a player would; buttons are
// pressed by name.
#include <cmath>
#include <string>

#include "content/levels/Challenges.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/LevelManager.h"
#include "level/OWMissionComplete.h"
#include "level/UiManager.h"
#include "missions/ContainerLevel.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/DoorTrigger.h"
#include "missions/HuntingChallengeManager.h"
#include "missions/HuntingProp.h"
#include "missions/HuntingPropsSpawner.h"
#include "missions/JumpCounter.h"
#include "missions/MissionReminder.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/ThroughTheOpenWorld.h"

namespace {
// Adds the challenge layout to the open world fixture. The tests take their routes and times from
// it, so they follow the file when it changes.
class Challenges : public ThroughTheOpenWorld {
protected:
    void SetUp() override {
        ThroughTheOpenWorld::SetUp();
        std::string error;
        ASSERT_TRUE(content::LoadChallenges(content::ChallengesFile(), challenges, error)) << error;
    }
    // The target a driver would go for: the nearest one standing, with a clear run to it.
    static GameObject* NextTarget() {
        auto* spawner = LM().huntingChallengeManager.get()->PropSpawner.get();
        // Both ends of the line are raised by 1.8, so that a sphere of radius 1.6 passes 0.2 above
        // level ground instead of hitting it.
        const Vector3 from = Car()->transform()->position() + Vector3(0, 1.8f, 0);
        GameObject* best = nullptr;
        float bestDistance = 1e9f;
        for (auto& r : spawner->pool()) {
            GameObject* go = r.get();
            auto* prop = go ? go->GetComponent<HuntingProp>() : nullptr;
            // The pool also holds targets that are not in use and ones already knocked over;
            // neither is worth driving to.
            if (!prop || !go->activeSelf() || prop->isHit()) continue;
            const Vector3 to = go->transform()->position() + Vector3(0, 1.8f, 0);
            const float d = Vector3::Distance(from, to);
            // The cast stops 3 short of the target so that the target itself does not count as an
            // obstacle: at a distance of 30, only the first 27 are checked.
            RaycastHit hit;
            // Buildings, bales and barriers in the way: another one first.
            if (Physics::SphereCast(from, 1.6f, to - from, &hit, d - 3, spawner->obstacleLayer)) continue;
            if (d < bestDistance) {
                bestDistance = d;
                best = go;
            }
        }
        // Null when no target is standing or none has a clear run; Hunt then waits and asks again.
        return best;
    }
    // Drives through targets until the hunt is over: won, or `limit` seconds gone.
    void Hunt(float limit) {
        auto* hunt = LM().huntingChallengeManager.get();
        // `t` is game time and is advanced in the body, by the wait and by the inner loop, so both
        // kinds of time count towards the limit.
        for (float t = 0; t < limit && hunt->CollectedObjects < hunt->ObjectsToCollect;) {
            GameObject* target = NextTarget();
            if (!target) {
                // The previous driver is still running during this wait, so the car may come to a
                // place from which a target is clear.
                ctx.Seconds(0.5f);
                t += 0.5f;
                continue;
            }
            const Vector3 at = target->transform()->position();
            const Vector3 from = Car()->transform()->position();
            // A second checkpoint 20 beyond the target, on the same line, keeps the car from
            // slowing down before the hit. From (0, 0, 0) to a target at (30, 0, 40) the direction
            // is (0.6, 0, 0.8), so the point is (42, 0, 56).
            const Vector3 on = at + (at - from).normalized() * 20;
            content::DriveRoute route;
            route.checkpoints = {Vector3(at.x, 0, at.z), Vector3(on.x, 0, on.z)};
            route.speeds = {55, 35};
            StartDriver(route);
            const int before = hunt->CollectedObjects;
            // One target gets at most 12 s. The run also ends when the count changes, even if
            // another target was hit on the way, or when this one is put away; then the nearest is
            // chosen afresh.
            for (float s = 0; s < 12 && t < limit; s += TestContext::kFrame, t += TestContext::kFrame) {
                ctx.Frames(1);
                if (hunt->CollectedObjects != before || !target->activeSelf()) break;
            }
        }
        StopDriver();
    }

    content::ChallengesLayout challenges;
};
}  // namespace

TEST_F(Challenges, AJumpOffTheStuntRampPays) {
    PrefsManager::SetCurrentGold(0);
    Enter();
    JumpCounter* counter = Ui().JumpCounter.get();
    ASSERT_NE(counter, nullptr);
    StartDriver(challenges.jumpRoute);
    ASSERT_TRUE(RunUntil([&] { return Shown(counter->gameObject()); }, 120))
        << "no jump reported; car at "
        << (Car() ? ToString(Car()->transform()->position()) : std::string("none"));
    const std::string shown = counter->JumpLengthText.get()->text;
    // std::stof reads the leading number and ignores whatever follows it in the text.
    const float metres = std::stof(shown);
    EXPECT_GT(metres, 1.5f) << shown;
    // Only whole metres pay, 10 coins each: a jump of 7.8 m gives 70.
    const int pays = 10 * static_cast<int>(metres);
    EXPECT_EQ(counter->GainPointsText.get()->text, "+" + std::to_string(pays));
    // The coins are not in the balance as soon as the counter appears, so the test lets the
    // display run out first.
    ctx.Seconds(2.1f);
    EXPECT_EQ(PrefsManager::CurrentGold(), pays);
}

TEST_F(Challenges, TheHuntIsWonPaidOnceAndFreeRoamingComesBack) {
    PrefsManager::SetCurrentGold(0);
    PrefsManager::SetCurrentGems(0);
    Enter();
    DriveInto(MissionType::Hunting);
    ASSERT_TRUE(Click("OnClickStartHuntingChallenge"));
    auto* hunt = LM().huntingChallengeManager.get();
    ASSERT_EQ(hunt->ObjectsToCollect, 7);
    Hunt(90);
    ASSERT_EQ(hunt->CollectedObjects, 7) << "the time ran out first";
    // The win moves the hunt on from 1 to 2; after a loss, as the next test shows, it stays at 1.
    EXPECT_EQ(PrefsManager::HuntingMissionUnlock(), 2);
    EXPECT_FALSE(Shown(Ui().HuntinChallengepanel.get()));
    EXPECT_TRUE(Shown(LM().AllMissionTriggers.get()));
    EXPECT_TRUE(Shown(LM().ContainerLevelmanager.get()->gameObject()));

    // Two seconds on, the mission-complete panel pays level 2's reward; the spawner is put away.
    OWMissionComplete* panel = Ui().OwMissionCompPanel.get();
    // 1.9 s and then 0.2 s more put the two checks on either side of the two-second delay.
    ctx.Seconds(1.9f);
    EXPECT_FALSE(Shown(panel->gameObject()));
    ctx.Seconds(0.2f);
    ASSERT_TRUE(Shown(panel->gameObject()));
    EXPECT_EQ(PrefsManager::CurrentGold(), 250);
    EXPECT_EQ(PrefsManager::CurrentGems(), 220);
    auto* spawner = hunt->PropSpawner.get();
    EXPECT_FALSE(Shown(spawner->gameObject()));
    // The pool's objects are checked one by one, because an inactive parent would hide targets
    // that were still switched on themselves.
    for (auto& r : spawner->pool()) EXPECT_FALSE(r.get()->activeSelf());
    EXPECT_EQ(spawner->activeHuntingObjectsCount, 0);

    ASSERT_TRUE(RunUntil([] { return FindButton("EndMissionBackToOW") != nullptr; }, 10));
    ASSERT_TRUE(Click("EndMissionBackToOW"));
    // Long enough for a late second payment to show up in the balances checked below.
    ctx.Seconds(6);
    EXPECT_EQ(LM().CurrentMission, MissionType::Non) << "free roaming again: jumps pay";
    EXPECT_FALSE(Reminder().stopMissionReminder);
    EXPECT_FALSE(Shown(Ui().loading.get()));
    EXPECT_EQ(PrefsManager::CurrentGold(), 250) << "paid once";
    EXPECT_EQ(PrefsManager::CurrentGems(), 220);
}

TEST_F(Challenges, AHuntLostOnTimeIsTriedAgainThenLeft) {
    Enter();
    DriveInto(MissionType::Hunting);
    ASSERT_TRUE(Click("OnClickStartHuntingChallenge"));
    auto* hunt = LM().huntingChallengeManager.get();
    auto* spawner = hunt->PropSpawner.get();
    // Standing still: the targets wait round the car and the time runs out;
    // the fail panel follows two seconds later.
    const float started = Time::time;
    ASSERT_TRUE(RunUntil([] { return Shown(Ui().MissionFailPanel.get()); }, 93));
    // 90 s of countdown and 2 s until the panel make 92; the limit of 93 above leaves one second
    // to spare.
    EXPECT_NEAR(Time::time - started, 92, 0.1f);
    EXPECT_EQ(Ui().Huntingtimer.get()->text, "00:00");
    EXPECT_LT(hunt->CollectedObjects, hunt->ObjectsToCollect);
    EXPECT_FALSE(Shown(spawner->gameObject()));
    EXPECT_EQ(PrefsManager::HuntingMissionUnlock(), 1);

    ASSERT_TRUE(Click("OnclickRetryHuntingMission"));
    EXPECT_FALSE(Shown(Ui().MissionFailPanel.get()));
    EXPECT_EQ(LM().CurrentMission, MissionType::Hunting);
    // A retry begins from nothing: targets hit in the lost attempt do not carry over.
    EXPECT_EQ(hunt->CollectedObjects, 0);
    EXPECT_TRUE(Shown(spawner->gameObject()));
    ctx.Seconds(1.5f);
    // 90 s less 1.5 s leaves 88.5 s, shown in whole seconds as 01:28. A countdown that had not
    // been reset would still read 00:00.
    EXPECT_EQ(Ui().Huntingtimer.get()->text, "01:28") << "the countdown starts again";
    EXPECT_TRUE(Reminder().stopMissionReminder);

    // Losing a second time also shows that the retried hunt can time out like the first.
    ASSERT_TRUE(RunUntil([] { return Shown(Ui().MissionFailPanel.get()); }, 93));
    ASSERT_TRUE(Click("OnClickBackToOWFailHunting"));
    EXPECT_FALSE(Shown(Ui().MissionFailPanel.get()));
    EXPECT_EQ(LM().CurrentMission, MissionType::Non);
    EXPECT_FALSE(Reminder().stopMissionReminder) << "back to free roaming, reminders come again";
    EXPECT_TRUE(Shown(LM().AllMissionTriggers.get()));
}

TEST_F(Challenges, AContainerLevelIsWonClaimedAndTheNextOneOffersTheNextCar) {
    PrefsManager::SetCurrentGold(0);
    PrefsManager::SetCurrentGems(0);
    Enter();
    ContainerLevelsManager* manager = LM().ContainerLevelmanager.get();
    ContainerLevel* level = manager->CurrentLevel.get();
    ASSERT_EQ(level, manager->Levels[0].get());
    EXPECT_EQ(level->LevelNumber.get()->text, "LEVEL 1");
    // The prize is a car number: level 1 offers car 1 and, after the win, level 2 offers car 2.
    EXPECT_EQ(manager->prizeCar(), 1);
    ASSERT_NE(manager->prizeCopy(), nullptr);
    // What stands on the deck is a copy of the prize car, placed at the level's own marker.
    EXPECT_LT(Vector3::Distance(manager->prizeCopy()->transform()->position(),
                                level->RewardedCar.get()->position()),
              0.01f);

    StartDriver(challenges.containers[0].route);
    ASSERT_TRUE(RunUntil([level] { return Shown(level->CutSceneCamera.get()); }, 120))
        << "the deck not reached";
    EXPECT_FALSE(Shown(LM().carControlles[0].get())) << "the controls are off while the cut-scene runs";
    EXPECT_TRUE(Shown(level->LevelContent.get()));
    // The challenge must not count as started while the cut-scene runs, or the player would lose
    // time with the controls off.
    EXPECT_FALSE(Ui().ContainerChallengeStarted);
    ASSERT_TRUE(RunUntil([] { return Ui().ContainerChallengeStarted; }, 8));
    EXPECT_FALSE(Shown(level->CutSceneCamera.get()));
    EXPECT_TRUE(Shown(LM().carControlles[0].get()));
    EXPECT_EQ(LM().CurrentMission, MissionType::Container);

    // The level's own time is the limit, so getting there after the countdown has ended fails the
    // test.
    ASSERT_TRUE(RunUntil([] { return Shown(Ui().CarRewardPanel.get()); }, level->ChallengeTime))
        << "the prize not reached; car at " << ToString(Car()->transform()->position());
    StopDriver();
    EXPECT_EQ(PrefsManager::ContainerLevels(), 1);
    EXPECT_TRUE(LM().ConterMissionStatus);
    EXPECT_EQ(Ui().ContaineChallenegeDistanceBar.get()->fillAmount, 1.0f);
    const std::string stopped = Ui().ContaineChallenegeTime.get()->text;
    // A full challenge time passes after the win. A countdown still running would change the text
    // or end the mission as lost.
    ctx.Seconds(level->ChallengeTime);
    EXPECT_EQ(Ui().ContaineChallenegeTime.get()->text, stopped) << "the win stopped the countdown";
    EXPECT_EQ(LM().CurrentMission, MissionType::Container);

    ASSERT_TRUE(Click("OnclickRewardClaimed"));
    EXPECT_EQ(PrefsManager::GetPlayerState(1), 1);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 1);
    // With 0 here the reload is a fresh start and not a return from a mission, which is why the
    // player is on foot at the start point below.
    EXPECT_EQ(PrefsManager::fromOpenWorld(), 0);
    EXPECT_EQ(PrefsManager::CurrentGold(), 250);
    EXPECT_EQ(PrefsManager::CurrentGems(), 120);
    // The button can still be pressed, so the second press must succeed and yet leave both
    // balances as they were.
    ASSERT_TRUE(Click("OnclickRewardClaimed"));
    EXPECT_EQ(PrefsManager::CurrentGold(), 250) << "one prize per win";
    EXPECT_EQ(PrefsManager::CurrentGems(), 120);

    ASSERT_TRUE(RunUntil([] { return FindButton("EndMissionBackToOW") != nullptr; }, 10));
    ASSERT_TRUE(Click("EndMissionBackToOW"));
    ASSERT_TRUE(RunUntil(
        [] {
            // The old scene's ConterMissionStatus is true since the win, so false marks the newly
            // loaded one. The instance is tested directly because LM() would dereference null
            // between the scenes, and waiting for CurrentLevel makes sure that the container
            // levels are set up.
            return LevelManager::instance.get() && !LevelManager::instance.get()->ConterMissionStatus &&
                   LevelManager::instance.get()->ContainerLevelmanager.get() &&
                   LevelManager::instance.get()->ContainerLevelmanager.get()->CurrentLevel.get();
        },
        10))
        << "the scene was not loaded again";
    // At the start, on foot, with the prize car parked where a fresh start parks the selected car.
    EXPECT_EQ(Car(), nullptr);
    GameObject* parked = LM().OpenWorldCarModels[1].get()->DummyCar.get();
    EXPECT_TRUE(parked->activeInHierarchy());
    EXPECT_LT(Vector3::Distance(parked->transform()->position(), Vector3(0, 0, -100)), 1.5f);
    // Fetched again, because `manager` and `level` point into the scene that was unloaded.
    ContainerLevelsManager* next = LM().ContainerLevelmanager.get();
    EXPECT_EQ(next->CurrentLevel.get(), next->Levels[1].get());
    EXPECT_EQ(next->CurrentLevel.get()->LevelNumber.get()->text, "LEVEL 2");
    EXPECT_EQ(next->prizeCar(), 2);
}

TEST_F(Challenges, AContainerLevelLeftOverTheEdgeIsLostAndEnteredAgainWithoutTheCutScene) {
    Enter();
    ContainerLevel* level = LM().ContainerLevelmanager.get()->CurrentLevel.get();
    const content::ContainerLevelLayout& l = challenges.containers[0];
    StartDriver(l.route);
    // 130 s covers the drive to the deck and the cut-scene, which the test above allows 120 s and
    // 8 s.
    ASSERT_TRUE(RunUntil([] { return Ui().ContainerChallengeStarted; }, 130));
    // Off the deck's side.
    content::DriveRoute off;
    // The second point lies 22 to the side of the first and only 8 further on, so the car leaves
    // over the edge instead of following the deck.
    off.checkpoints = {Vector3(-240, 0, 214), Vector3(-262, 0, 222)};
    off.speeds = {20, 20};
    StartDriver(off);
    ASSERT_TRUE(RunUntil([] { return !Ui().ContainerChallengeStarted; }, 15)) << "still on the deck";
    StopDriver();
    EXPECT_FALSE(Shown(level->LevelContent.get()));
    EXPECT_FALSE(Shown(Ui().ContainerChallengePanel.get()));
    EXPECT_EQ(LM().CurrentMission, MissionType::Non);
    EXPECT_FALSE(LM().IsContainerLevelPlaying);
    EXPECT_FALSE(Reminder().stopMissionReminder);
    // A loss does not advance the saved level, so the same one is waiting when the car comes back.
    EXPECT_EQ(PrefsManager::ContainerLevels(), 0);

    // Round to the ramp and up again: the countdown starts at once.
    content::DriveRoute back;
    back.checkpoints = {Vector3(-262, 0, 190), Vector3(-252, 0, 160), Vector3(-240, 0, 166),
                        Vector3(-240, 0, 196), Vector3(-240, 0, 206)};
    // Speeds pair with checkpoints by index, five of each. The car slows to 16 where it turns into
    // line with the ramp at x = -240, and to 12 at the last point.
    back.speeds = {20, 20, 16, 20, 12};
    StartDriver(back);
    ASSERT_TRUE(RunUntil([] { return Ui().ContainerChallengeStarted; }, 60))
        << "not back on the deck; car at " << ToString(Car()->transform()->position());
    EXPECT_FALSE(Shown(level->CutSceneCamera.get()));
    EXPECT_TRUE(Shown(level->LevelContent.get()));
    // The check comes within the first second, so slightly less than 45 s is left and whole
    // seconds show 44.
    EXPECT_EQ(Ui().ContaineChallenegeTime.get()->text, "00:44") << "45 s from the start";
    StopDriver();
}

// Each level of the layout can be driven, as its route does, from the start
// point up the ramp and along the deck to the prize before the time is up.
class EveryContainerLevel : public Challenges, public ::testing::WithParamInterface<int> {};

TEST_P(EveryContainerLevel, IsDrivenToItsPrizeInTime) {
    const int n = GetParam();
    // Saved before Enter, because the scene picks its current container level while loading.
    PrefsManager::SetContainerLevels(n);
    Enter();
    ASSERT_EQ(LM().ContainerLevelmanager.get()->CurrentLevel.get(),
              LM().ContainerLevelmanager.get()->Levels[static_cast<size_t>(n)].get());
    StartDriver(challenges.containers[static_cast<size_t>(n)].route);
    ASSERT_TRUE(RunUntil([] { return Ui().ContainerChallengeStarted; }, 150)) << "the deck not reached";
    ASSERT_TRUE(RunUntil([] { return Shown(Ui().CarRewardPanel.get()); }, challenges.containers[n].time))
        << "the prize not reached in time; car at " << ToString(Car()->transform()->position());
    // The saved level wraps round after the third: winning at n = 0 stores 1, and at n = 2 it
    // stores 0 instead of 3.
    EXPECT_EQ(PrefsManager::ContainerLevels(), n + 1 == 3 ? 0 : n + 1);
}

// The values are indices into the layout's containers, so a level added there needs its index
// added here to be driven.
INSTANTIATE_TEST_SUITE_P(Layout, EveryContainerLevel, ::testing::Values(0, 1, 2),
                         [](const ::testing::TestParamInfo<int>& info) {
                             // Test names count from 1, as the signs in the game do: index 0
                             // becomes Level1.
                             return "Level" + std::to_string(info.param + 1);
                         });

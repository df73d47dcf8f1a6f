// Mission points and their offers in the open world: the banner and guide
// line by the player's distance, who opens a point and who only occupies it,
// the return from a mission, the reward texts and what each accept writes.
#include <string>

#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/CheckPointLevel.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/DoorTrigger.h"
#include "missions/HuntingChallengeManager.h"
#include "missions/LineRender.h"
#include "missions/MissionReminder.h"
#include "missions/MissionTrigger.h"
#include "missions/MissionTriggerPanel.h"
#include "platform/LineRenderer.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Rigidbody.h"
#include "platform/services/Events.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/OpenWorld.h"

namespace {
std::string TextOf(const Ref<Text>& t) { return t.get() ? t.get()->text : "<none>"; }
bool LineShown(MissionTrigger* p) {
    return p->LineRender_.get()->enabled && p->LineRendererComponent.get()->enabled;
}
Vector3 At(MissionTrigger* p, float east) { return p->transform()->position() + Vector3(east, 0, 0); }

// ---------------------------------------------------------------- banner and line

struct BannerRow {
    const char* id;
    bool inCar;
    float walkerAt;  // metres east of the point, in range fractions (-1: left where it stands)
    float carAt;     // the same for the car, when driving
    bool line;
    float height;  // of the banner, in range
    float scale;   // the target it eases toward
    bool marker;
    float tolerance = 1e-4f;  // a car settles on its springs
};

class BannerRows : public OpenWorld, public ::testing::WithParamInterface<BannerRow> {};

TEST_P(BannerRows, FollowThePlayersDistance) {
    const BannerRow& row = GetParam();
    Enter();
    if (row.inCar) {
        ASSERT_NE(Drive(0), nullptr);
    }
    // Held where it is put: the walker only keeps to the ground while it walks.
    MissionTrigger* point = Point(MissionType::Demolish);
    const float range = point->POrtalActiveRange;
    ASSERT_EQ(range, 60);
    if (row.walkerAt >= 0) Place(Walker()->transform(), At(point, row.walkerAt * range), 90);
    if (row.inCar) Place(Car()->transform(), At(point, row.carAt * range), 90);
    point->CurrentScale = 0.3f;
    auto* banner = point->CanvasTransform.get();
    const float before = banner->anchoredPosition.y;
    ctx.Frames(1);

    EXPECT_EQ(LineShown(point), row.line);
    EXPECT_EQ(point->MapMarker.get()->enabled, row.marker);
    if (!row.line) {
        EXPECT_EQ(banner->anchoredPosition.y, before) << "out of range nothing moves";
        EXPECT_FLOAT_EQ(point->CurrentScale, 0.3f);
        return;
    }
    EXPECT_NEAR(point->currentHeight, row.height, row.tolerance);
    EXPECT_NEAR(banner->anchoredPosition.y, row.height, row.tolerance);
    EXPECT_NEAR(point->targetScale, row.scale, row.tolerance);
    // Toward the target by a sixth at 60 frames a second.
    EXPECT_NEAR(point->CurrentScale, 0.3f + (row.scale - 0.3f) * 10 * Time::deltaTime, row.tolerance);
    EXPECT_NEAR(banner->transform()->localScale().x, point->CurrentScale, 1e-6f);
    // The world canvas stands at its anchored height; it faces the way the player faces (east).
    EXPECT_NEAR(banner->transform()->localPosition().y, row.height, row.tolerance);
    EXPECT_GT(banner->transform()->forward().x, 0.99f);
    ctx.Seconds(1);
    EXPECT_NEAR(point->CurrentScale, row.scale, 1e-3f + row.tolerance) << "eased in within a second";
}

INSTANTIATE_TEST_SUITE_P(
    Distances, BannerRows,
    ::testing::Values(BannerRow{"OnFootAtTheEdge", false, 1, 0, true, 3.9374f, 0.6f, true},
                      BannerRow{"OnFootHalfWay", false, 0.5f, 0, true, 2.0437f, 0.4f, true},
                      BannerRow{"OnFootAtThePoint", false, 0, 0, true, 0.15f, 0.2f, true},
                      BannerRow{"OnFootJustOutside", false, 1.01f, 0, false, 0, 0, true},
                      BannerRow{"OnFootBeyondTheMapMarker", false, 7, 0, false, 0, 0, false},
                      // In a car the car counts, wherever the walker stands.
                      BannerRow{"InACarTheWalkerDoesNotCount", true, 0, 1.5f, false, 0, 0, true},
                      BannerRow{"InACarAtThePoint", true, -1, 0, true, 0.15f, 0.2f, true, 0.02f}),
    [](const ::testing::TestParamInfo<BannerRow>& info) { return std::string(info.param.id); });

// ---------------------------------------------------------------- entering and leaving

enum class Who { Car, Walker, LookAlike };

struct EntryRow {
    const char* id;
    Who who;
    bool backFromMission;  // GameManager.openworldcheck set
    bool opens;
    bool hidesPortal;
};

class EntryRows : public OpenWorld, public ::testing::WithParamInterface<EntryRow> {};

TEST_P(EntryRows, OpenOccupyOrPassBy) {
    const EntryRow& row = GetParam();
    Enter();
    Transform* who = nullptr;
    if (row.who == Who::Car) who = Drive(0)->transform();
    if (row.who == Who::Walker) who = Walker()->transform();
    if (row.who == Who::LookAlike) who = LM().OpenWorldCarModels[5].get()->DummyCar.get()->transform();
    MissionTrigger* point = Point(MissionType::City);
    GameObject* portal = point->portal.get();
    GM().openworldcheck = row.backFromMission;

    Place(who, point->transform()->position() + Vector3(0, 0.05f, 0), 90);
    ctx.Frames(3);
    EXPECT_EQ(Offering(MissionType::City), row.opens);
    EXPECT_EQ(Shown(Panel().gameObject()), row.opens);
    EXPECT_EQ(portal->activeSelf(), !row.hidesPortal);

    // Out again: the players re-arm the point and close its offer; a look-alike does nothing.
    Place(who, point->transform()->position() + Vector3(30, 0.05f, 0), 90);
    ctx.Frames(3);
    const bool player = row.who != Who::LookAlike;
    EXPECT_FALSE(Shown(Panel().gameObject()));
    EXPECT_EQ(portal->activeSelf(), player || !row.hidesPortal);
    EXPECT_EQ(GM().openworldcheck, row.backFromMission && !player);
}

INSTANTIATE_TEST_SUITE_P(
    Entrants, EntryRows,
    ::testing::Values(EntryRow{"Car", Who::Car, false, true, true},
                      EntryRow{"Walker", Who::Walker, false, true, true},
                      EntryRow{"LookAlikeNeverOpens", Who::LookAlike, false, false, false},
                      EntryRow{"CarBackFromAMission", Who::Car, true, false, true},
                      EntryRow{"WalkerBackFromAMission", Who::Walker, true, false, true},
                      EntryRow{"LookAlikeBackFromAMission", Who::LookAlike, true, false, true}),
    [](const ::testing::TestParamInfo<EntryRow>& info) { return std::string(info.param.id); });

// A car is several colliders: its nose out of the portal is not the car out of
// it, and a car swapped for another inside leaves when the new one does.
TEST_F(OpenWorld, ACarLeavesAPointWhenAllOfItHas) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    MissionTrigger* point = Point(MissionType::City);
    const Vector3 at = point->transform()->position();
    Place(Car()->transform(), at, 90);
    ctx.Frames(3);
    ASSERT_TRUE(Offering(MissionType::City));
    // Heading east with its middle 3.4 m from the point's: the nose is out, the rest in.
    Place(Car()->transform(), at + Vector3(3.4f, 0, 0), 90);
    ctx.Frames(3);
    EXPECT_TRUE(Offering(MissionType::City)) << "still in the portal";
    Place(Car()->transform(), at, 90);
    ctx.Frames(3);
    ctx.Seconds(3.1f);  // car changes wait 3 s after the last
    LM().ChangeCarInMob(0);
    ctx.Frames(3);
    ASSERT_NE(Car(), nullptr);
    EXPECT_TRUE(Offering(MissionType::City));
    Place(Car()->transform(), at + Vector3(30, 0, 0), 90);
    ctx.Frames(3);
    EXPECT_FALSE(Shown(Panel().gameObject())) << "the new car left; the old one is gone";
    EXPECT_TRUE(point->portal.get()->activeSelf());

    // Out of the car in the portal, back in, and away: the walker left behind
    // in the portal (its collider off while the player drives) holds nothing.
    Place(Car()->transform(), at, 90);
    ctx.Frames(3);
    LM().ExitCar();
    ctx.Frames(3);
    ASSERT_EQ(Car(), nullptr);
    Place(Walker()->transform(), at + Vector3(1, 0, 0), 90);
    ctx.Frames(3);
    ASSERT_TRUE(Offering(MissionType::City));
    ctx.Seconds(3.1f);
    LM().DetectingPlayer(LM().OpenWorldCarModels[0].get());
    LM().DriveCar(false);
    ctx.Frames(3);
    ASSERT_NE(Car(), nullptr);
    Place(Car()->transform(), at + Vector3(30, 0, 0), 90);
    ctx.Frames(3);
    EXPECT_FALSE(Shown(Panel().gameObject())) << "driven away, the offer closes";
}

// Back from a mission level on the road, not at a point: the first point
// driven into stays shut until a point was left once.
TEST_F(OpenWorld, BackFromAMissionNoPointOpensUntilOneWasLeft) {
    Enter();
    GM().OpenworldPlayerPos = Vector3(0, 0, -80);
    GM().OpenworldPlayerRot = Vector3(0, 0, 0);
    GM().OpenworldPoseSaved = true;
    Enter(1);
    ASSERT_NE(Car(), nullptr);
    EXPECT_TRUE(GM().openworldcheck);
    MissionTrigger* demolish = Point(MissionType::Demolish);
    Place(Car()->transform(), demolish->transform()->position(), 0);
    ctx.Frames(3);
    EXPECT_FALSE(Shown(Panel().gameObject()));
    EXPECT_FALSE(demolish->portal.get()->activeSelf()) << "occupied all the same";
    Place(Car()->transform(), Vector3(0, 0, -80), 0);
    ctx.Frames(3);
    EXPECT_FALSE(GM().openworldcheck);
    Place(Car()->transform(), demolish->transform()->position(), 0);
    ctx.Frames(3);
    EXPECT_TRUE(Offering(MissionType::Demolish));
}

// ---------------------------------------------------------------- reward texts

struct RewardRow {
    const char* id;
    int challenge, demolish, race;  // the stored next levels
    const char *challengeCoins, *challengeGems, *demolishCoins, *demolishGems, *raceCoins, *raceGems;
    bool complains;  // a stored index past its table
};

class RewardRows : public OpenWorld, public ::testing::WithParamInterface<RewardRow> {};

TEST_P(RewardRows, ShowTheNextMissionsReward) {
    const RewardRow& row = GetParam();
    PrefsManager::SetOWCareerUnlockedLevel(row.challenge);
    PrefsManager::SetOWDemolitionUnlockLevel(row.demolish);
    PrefsManager::SetCPMissionUnlock_(row.race);
    Enter();
    ctx.log().Clear();
    Panel().ActivatePanel(MissionType::Challenege);
    MissionTriggerPanel& p = Panel();
    EXPECT_EQ(TextOf(p.ChallengeRewardCoins), row.challengeCoins);
    EXPECT_EQ(TextOf(p.ChallengeRewardGems), row.challengeGems);
    EXPECT_EQ(TextOf(p.DemolishRewardCoins), row.demolishCoins);
    EXPECT_EQ(TextOf(p.DemolishRewardGems), row.demolishGems);
    EXPECT_EQ(TextOf(p.CheckPointRewardCoins), row.raceCoins);
    EXPECT_EQ(TextOf(p.CheckPointRewardGems), row.raceGems);
    EXPECT_EQ(ctx.log().Count("the offer shows entry 0"), row.complains ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Store, RewardRows,
    ::testing::Values(RewardRow{"Fresh", 0, 0, 0, "5.00K", "5", "5.00K", "5", "500", "10", false},
                      RewardRow{"Later", 3, 4, 2, "20.0K", "20", "25.0K", "25", "1.20K", "20", false},
                      RewardRow{"RacePastTheLast", 0, 0, 7, "5.00K", "5", "5.00K", "5", "500", "10", true}),
    [](const ::testing::TestParamInfo<RewardRow>& info) { return std::string(info.param.id); });

TEST_F(OpenWorld, InTheArenaTheOfferKeepsItsTexts) {
    Enter(0, PrefsManager::ArenaMode);
    ASSERT_NE(Ui().MissionTrigger_.get(), nullptr) << "the arena shares the play scene's panel";
    Panel().ChallengeRewardCoins.get()->text = "as before";
    Panel().ActivatePanel(MissionType::Challenege);
    EXPECT_TRUE(Offering(MissionType::Challenege));
    EXPECT_EQ(TextOf(Panel().ChallengeRewardCoins), "as before");
}

// ---------------------------------------------------------------- accepting

struct AcceptRow {
    const char* id;
    MissionType offer;
    const char* button;
    const char* mode;   // after the accept
    int level;          // CurrentLevel after the accept
    const char* scene;  // loaded 5.6 s later, empty: none
    const char* built;  // what the loaded scene built
    int fromOpenWorld;
    bool poseSaved;
    const char* event;  // the start event, empty: none
};

class AcceptRows : public OpenWorld, public ::testing::WithParamInterface<AcceptRow> {};

TEST_P(AcceptRows, WriteTheirRow) {
    const AcceptRow& row = GetParam();
    PrefsManager::SetOWDemolitionUnlockLevel(2);
    PrefsManager::SetOWCareerUnlockedLevel(4);
    PrefsManager::SetOpenWorldUnlockLevel(1);
    PrefsManager::SetCPMissionUnlock_(1);
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    ctx.Seconds(0.5f);
    const Vector3 stood = Car()->transform()->position();
    Panel().ActivatePanel(row.offer);
    Events::Clear();
    int loads = 0;
    auto listener = SceneManager::sceneLoaded.AddListener([&](const Scene&) { ++loads; });
    Button* start = FindButton(row.button);
    ASSERT_NE(start, nullptr) << row.button;
    ASSERT_TRUE(start->Press());

    EXPECT_EQ(PrefsManager::GetGameMode(), row.mode);
    EXPECT_EQ(PrefsManager::CurrentLevel(), row.level);
    EXPECT_EQ(PrefsManager::fromOpenWorld(), row.fromOpenWorld);
    EXPECT_EQ(GM().OpenworldPoseSaved, row.poseSaved);
    if (row.poseSaved) {
        EXPECT_EQ(GM().OpenworldPlayerPos, stood);
    }
    EXPECT_EQ(Reported(row.event), *row.event ? 1 : 0) << row.event;
    if (!*row.scene) {
        ctx.Seconds(6);
        EXPECT_EQ(loads, 0);
        SceneManager::sceneLoaded.RemoveListener(listener);
        return;
    }
    EXPECT_TRUE(Shown(Ui().loading.get())) << "the pose is saved with the loading screen up";
    ctx.Seconds(5.55f);
    EXPECT_EQ(loads, 0) << "not before 5.6 s";
    ctx.Seconds(0.1f);
    ctx.Frames(2);
    SceneManager::sceneLoaded.RemoveListener(listener);
    EXPECT_EQ(loads, 1);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), row.scene);
    ASSERT_NE(LevelManager::instance.get(), nullptr);
    EXPECT_EQ(LM().LevelPath, row.built);
}

INSTANTIATE_TEST_SUITE_P(
    Offers, AcceptRows,
    ::testing::Values(AcceptRow{"Demolish", MissionType::Demolish, "OnClickStartDemolishMode",
                                "DemolitionMode", 2, "Gameplay", "Demolish/Level3", 1, true,
                                "OpenWorldDemolish_Start_Level_3"},
                      AcceptRow{"Challenge", MissionType::Challenege, "OnclickStartChallengeLevel",
                                "CareerMode", 4, "Gameplay", "Career/Level5", 1, true,
                                "OpenWorldCareer_Start_Level_5"},
                      // Parking has no level: the same mode and level, the scene again.
                      AcceptRow{"Parking", MissionType::Parking, "OnClickStartParkingMode", "OpenWorldMode",
                                0, "Gameplay", "", 1, true, ""},
                      AcceptRow{"Arena", MissionType::Arena, "OnClickStartArenaMode", "ArenaMode", 0, "Arena",
                                "", 1, true, ""},
                      AcceptRow{"City", MissionType::City, "onClickStartCityMode", "OpenWorldMode", 1,
                                "Gameplay", "", 0, false, ""},
                      AcceptRow{"CheckPoint", MissionType::CheckPoint, "OnclickStartCheckPointMission",
                                "OpenWorldMode", 0, "", "", 1, true, "CheckPointMode_Start_Level_2"}),
    [](const ::testing::TestParamInfo<AcceptRow>& info) { return std::string(info.param.id); });

TEST_F(OpenWorld, TheCheckpointAcceptClearsTheWorldForTheRace) {
    PrefsManager::SetCPMissionUnlock_(1);
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    Panel().ActivatePanel(MissionType::CheckPoint);
    // Still rolling when the start is pressed.
    Rigidbody* body = Car()->controller.get()->rigid.get();
    body->SetVelocity(Vector3(0, 0, 8));
    ASSERT_TRUE(FindButton("OnclickStartCheckPointMission")->Press());
    CheckPointLevel* race = Race(1);
    EXPECT_LT(body->velocity().magnitude(), 0.01f) << "a race starts from a standstill";
    EXPECT_TRUE(Shown(race->gameObject()));
    EXPECT_FALSE(Shown(Race(0)->gameObject()));
    EXPECT_FALSE(Shown(Panel().gameObject()));
    EXPECT_FALSE(Shown(LM().AllMissionTriggers.get()));
    EXPECT_FALSE(Shown(Ui().CarExitButton.get()));
    EXPECT_FALSE(Shown(Ui().MobileButton.get()));
    EXPECT_TRUE(Reminder().stopMissionReminder);
    EXPECT_LT(Vector3::Distance(Car()->transform()->position(), race->SpawnPoint.get()->position()), 0.01f);
}

// The hunt starts where the player stands: no scene load, the points and the
// container levels out of the way, reminders held.
TEST_F(OpenWorld, TheHuntingAcceptClearsTheWorldAndStartsTheHunt) {
    Enter();
    Panel().ActivatePanel(MissionType::Hunting);
    ASSERT_TRUE(FindButton("OnClickStartHuntingChallenge")->Press());
    EXPECT_FALSE(Shown(Panel().gameObject()));
    EXPECT_FALSE(Shown(LM().AllMissionTriggers.get()));
    EXPECT_FALSE(Shown(LM().ContainerLevelmanager.get()->gameObject()));
    EXPECT_TRUE(Reminder().stopMissionReminder);
    EXPECT_EQ(LM().CurrentMission, MissionType::Hunting);
    EXPECT_EQ(LM().huntingChallengeManager.get()->ObjectsToCollect, 7);
    EXPECT_TRUE(Shown(Ui().HuntinChallengepanel.get()));
    EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::OpenWorld);
    EXPECT_EQ(PrefsManager::fromOpenWorld(), 0);
}

// On foot the return pose is where the chosen car waits, parked.
TEST_F(OpenWorld, OnFootTheReturnPoseIsTheParkedCar) {
    Enter();
    ASSERT_EQ(Car(), nullptr);
    GameObject* parked = LM().OpenWorldCarModels[0].get()->DummyCar.get();
    Panel().ActivatePanel(MissionType::Demolish);
    ASSERT_TRUE(FindButton("OnClickStartDemolishMode")->Press());
    EXPECT_TRUE(GM().OpenworldPoseSaved);
    EXPECT_EQ(GM().OpenworldPlayerPos, parked->transform()->position());
    EXPECT_EQ(GM().OpenWorldPlayerCarindex, 0);
}

// A mission taken in the arena keeps the open world's way back: the pose saved
// there before, or the open world's start when none was saved in this run.
TEST_F(OpenWorld, AMissionTakenInTheArenaKeepsTheOpenWorldsWayBack) {
    struct {
        const char* id;
        bool saved;
        Vector3 back;
    } rows[] = {{"saved before", true, Vector3(40, 0, 0)}, {"none saved", false, Vector3(0, 0, -100)}};
    for (const auto& row : rows) {
        Enter(0, PrefsManager::ArenaMode);
        GM().OpenworldPoseSaved = row.saved;
        GM().OpenworldPlayerPos = row.saved ? row.back : Vector3::zero();
        GM().OpenworldPlayerRot = Vector3::zero();
        ASSERT_NE(Car(), nullptr) << row.id;
        Ui().OnClickStartDemolishMode();
        EXPECT_EQ(GM().OpenworldPoseSaved, row.saved) << row.id;
        EXPECT_EQ(PrefsManager::fromOpenWorld(), 1) << row.id;
        // The demolition level's way back, straight away.
        PrefsManager::SetGameMode(PrefsManager::OpenWorld);
        PrefsManager::SetCurrentLevel(0);
        SceneManager::LoadSceneAsync("Gameplay");
        ctx.Frames(3);
        ASSERT_NE(Car(), nullptr) << row.id;
        const Vector3 at = Car()->transform()->position();
        EXPECT_LT(Vector2(at.x - row.back.x, at.z - row.back.z).magnitude(), 0.5f)
            << row.id << " " << ToString(at);
    }
}

// ---------------------------------------------------------------- a race needs a car and a race

struct RaceStartRow {
    const char* id;
    bool onFoot;
    int stored;       // CPMissionUnlock_
    bool noGates;     // race `stored` (or 0) has no gates
    bool noRaces;     // the open world has no races at all
    int starts;       // the race that starts, -1 none
    const char* log;  // the line that says why
};

class RaceStartRows : public OpenWorld, public ::testing::WithParamInterface<RaceStartRow> {};

TEST_P(RaceStartRows, CheckEverythingBeforeHidingAnything) {
    const RaceStartRow& row = GetParam();
    PrefsManager::SetCPMissionUnlock_(row.stored);
    Enter();
    if (!row.onFoot) {
        ASSERT_NE(Drive(0), nullptr);
    }
    if (row.noGates) Race(0)->Triggers.clear();
    if (row.noRaces) LM().CheckPointMissions.clear();
    Panel().ActivatePanel(MissionType::CheckPoint);
    ctx.log().Clear();
    Ui().OnclickStartCheckPointMission();
    EXPECT_TRUE(ctx.log().Contains(row.log)) << row.log;
    if (row.starts >= 0) {
        EXPECT_TRUE(Shown(Race(row.starts)->gameObject()));
        EXPECT_EQ(PrefsManager::CPMissionUnlock_(), row.starts);
        return;
    }
    // Nothing hidden, nothing stopped: the player roams on.
    EXPECT_TRUE(Shown(Panel().gameObject()));
    EXPECT_TRUE(Shown(LM().AllMissionTriggers.get()));
    EXPECT_TRUE(Shown(Ui().MobileButton.get()));
    EXPECT_FALSE(Reminder().stopMissionReminder);
    EXPECT_EQ(PrefsManager::fromOpenWorld(), 0);
    EXPECT_FALSE(GM().OpenworldPoseSaved);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RaceStartRows,
    ::testing::Values(RaceStartRow{"StoredPastTheLastRace", false, 7, false, false, 0,
                                   "race 0 starts instead"},
                      RaceStartRow{"OnFoot", true, 0, false, false, -1, "it does not start on foot"},
                      RaceStartRow{"NoGates", false, 0, true, false, -1, "has no first gate"},
                      RaceStartRow{"NoRaces", false, 0, false, true, -1, "no checkpoint races"}),
    [](const ::testing::TestParamInfo<RaceStartRow>& info) { return std::string(info.param.id); });

TEST_F(OpenWorld, TheRacesStartShowsOnlyWhileThePlayerDrives) {
    Enter();
    Panel().ActivatePanel(MissionType::CheckPoint);
    ctx.Frames(1);
    EXPECT_FALSE(Shown(Panel().CheckPointStartButton.get()));
    EXPECT_TRUE(Shown(Panel().CheckPointNeedsCar.get()));
    EXPECT_EQ(FindButton("OnclickStartCheckPointMission"), nullptr);
    ASSERT_NE(Drive(0), nullptr);
    ctx.Frames(1);
    EXPECT_TRUE(Shown(Panel().CheckPointStartButton.get()));
    EXPECT_FALSE(Shown(Panel().CheckPointNeedsCar.get()));
}
}  // namespace

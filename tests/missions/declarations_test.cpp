// Construction defaults and statics of the open-world mission classes,
// against the values the mission code starts from.
#include <gtest/gtest.h>

#include <type_traits>

#include "missions/BallCollision.h"
#include "missions/CheckPointLevel.h"
#include "missions/CheckPointTrigger.h"
#include "missions/CircularStuntClimbing.h"
#include "missions/ContainerLevel.h"
#include "missions/ContainerLevelsManager.h"
#include "missions/DistanceManager.h"
#include "missions/DoorTrigger.h"
#include "missions/EnemyIndication.h"
#include "missions/FlyTrigger.h"
#include "missions/FruitsContainer.h"
#include "missions/HuntingChallengeManager.h"
#include "missions/HuntingHurdle.h"
#include "missions/HuntingProp.h"
#include "missions/HuntingPropsSpawner.h"
#include "missions/JumpCounter.h"
#include "missions/LineRender.h"
#include "missions/ManageParkingGate.h"
#include "missions/MissionReminder.h"
#include "missions/MissionTrigger.h"
#include "missions/MissionTriggerPanel.h"
#include "missions/MissionType.h"
#include "missions/ParkingTrigger.h"
#include "missions/PinManager.h"
#include "missions/WarningSign.h"
#include "missions/circleStunt.h"
#include "tests/support/DeclarationTable.h"
#include "tests/support/TestContext.h"

using fields::kAllCopyable;
// Pins down how the mission classes look before any scene data reaches them. This assertion stops
// the build if one of the listed classes no longer meets kAllCopyable. The table below it pairs a
// reader for each field or value with the expected text, and one test runs every row against a new
// object. The last test covers what the table cannot, the static references, by assigning them and
// resetting the engine. A changed default therefore has to be changed in the table too, and a new
// class has to be added to this list by hand.
static_assert(
    kAllCopyable<BallCollision, CheckPointLevel, CheckPointTrigger, CircularStuntClimbing, ContainerLevel,
                 ContainerLevelsManager, DistanceManager, DoorTrigger, EnemyIndication, FlyTrigger,
                 FruitsContainer, HuntingChallengeManager, HuntingHurdle, HuntingProp, HuntingPropsSpawner,
                 JumpCounter, LineRender, ManageParkingGate, MissionReminder, MissionTrigger,
                 MissionTriggerPanel, ParkingTrigger, PinManager, WarningSign, circleStunt>);

namespace {

// Joins the vectors in order with no separator, since each one prints with its own brackets. Two
// directions come out as "(0, -1, 0)(0, 0, 1)", so a changed order fails the comparison as surely
// as a changed value. An empty list gives an empty text.
std::string ShowDirections(const std::vector<Vector3>& dirs) {
    std::string out;
    for (auto d : dirs) out += decl::Show(d);
    return out;
}

// Written from the mission code's data model, not from the headers.
const std::vector<decl::Row> kMissionDefaults = {
    // Mission kinds are stored and compared as these integers.
    DECL_VALUE(MissionType, Collectable, MissionType::Collectable, "0"),
    DECL_VALUE(MissionType, Challenege, MissionType::Challenege, "2"),
    DECL_VALUE(MissionType, CheckPoint, MissionType::CheckPoint, "4"),
    DECL_VALUE(MissionType, Hunting, MissionType::Hunting, "7"),
    DECL_VALUE(MissionType, Non, MissionType::Non, "8"),
    DECL_VALUE(MissionType, Container, MissionType::Container, "9"),
    DECL_VALUE(MissionType, size, sizeof(MissionType), "4"),
    // Mission offers.
    DECL_FIELD(MissionTrigger, Mission, "0"),
    DECL_FIELD(MissionTrigger, portal, "empty"),
    DECL_FIELD(MissionTrigger, currentHeight, "0"),
    DECL_FIELD(MissionTrigger, targetHeight, "0"),
    DECL_FIELD(MissionTrigger, CurrentScale, "0"),
    DECL_FIELD(MissionTrigger, LineRendererComponent, "empty"),
    DECL_FIELD(MissionTrigger, demolishData.BgSprite, "null"),
    DECL_VALUE(bannerdata, BannerName, bannerdata{}.BannerName, "\"\""),
    DECL_FIELD(LineRender, start, "empty"),
    DECL_FIELD(MissionTriggerPanel, Huntingpanel, "empty"),
    // Mission reminder.
    DECL_FIELD(MissionReminder, reminderInterval, "90"),
    DECL_FIELD(MissionReminder, startTime, "0"),
    DECL_FIELD(MissionReminder, showAd, "true"),
    DECL_FIELD(MissionReminder, ChoseRandom, "false"),
    DECL_FIELD(MissionReminder, missions, "size 0"),
    DECL_FIELD(MissionReminder, missionIndex, "0"),
    DECL_FIELD(MissionReminder, AutoAccept, "false"),
    DECL_FIELD(MissionReminder, duration, "10"),
    DECL_FIELD(MissionReminder, stopMissionReminder, "false"),
    DECL_FIELD(MissionReminder, ShowMissionReminder, "true"),
    DECL_FIELD(MissionReminder, onesec.seconds, "1"),
    DECL_FIELD(MissionReminder, onesec.kind == dw::detail::WaitKind::Seconds, "true"),
    DECL_FIELD(MissionReminder, isMissOut, "false"),
    // Checkpoint missions.
    DECL_FIELD(CheckPointLevel, Triggers, "size 0"),
    DECL_FIELD(CheckPointLevel, RewardCoins, "0"),
    DECL_FIELD(CheckPointLevel, RewardGems, "0"),
    DECL_FIELD(CheckPointTrigger, Index, "0"),
    DECL_FIELD(CheckPointTrigger, Level, "empty"),
    DECL_FIELD(CheckPointTrigger, CurrentScale, "0"),
    DECL_FIELD(CheckPointTrigger, newPosition, "(0, 0, 0)"),
    // Hunting challenge.
    DECL_FIELD(HuntingChallengeManager, ObjectsToCollect, "0"),
    DECL_FIELD(HuntingChallengeManager, CollectedObjects, "0"),
    DECL_FIELD(HuntingChallengeManager, HuntingAreas, "size 0"),
    DECL_VALUE(HuntingArea, AreaObjects, HuntingArea{}.AreaObjects, "size 0"),
    DECL_FIELD(HuntingPropsSpawner, huntingObjectTemplate, "null"),
    DECL_FIELD(HuntingPropsSpawner, searchRadius, "50"),
    DECL_FIELD(HuntingPropsSpawner, checkRadius, "1"),
    DECL_FIELD(HuntingPropsSpawner, minimumDistanceBetweenObjects, "50"),
    DECL_FIELD(HuntingPropsSpawner, checkInterval, "1"),
    DECL_FIELD(HuntingPropsSpawner, activeHuntingObjectsCount, "0"),
    DECL_FIELD(HuntingProp, PropParts, "size 0"),
    DECL_FIELD(HuntingProp, PropPartsdata, "size 0"),
    DECL_FIELD(HuntingHurdle, pushForce, "1000"),
    // Container challenge.
    DECL_FIELD(ContainerLevelsManager, Levels, "size 0"),
    DECL_FIELD(ContainerLevelsManager, CurrentLevel, "empty"),
    DECL_FIELD(ContainerLevelsManager, ContainerLevelCompleteCheck, "false"),
    DECL_FIELD(ContainerLevel, RewardedCarIndex, "0"),
    DECL_FIELD(ContainerLevel, ChallengeTime, "0"),
    DECL_FIELD(ContainerLevel, controlPoints, "size 0"),
    // Car doors.
    DECL_FIELD(DoorTrigger, playerTag, "\"Player\""),
    DECL_FIELD(DoorTrigger, Car, "empty"),
    DECL_FIELD(DoorTrigger, FromCar, "false"),
    DECL_FIELD(DoorTrigger, ThiscarIndex, "0"),
    DECL_FIELD(DoorTrigger, DummyCar, "empty"),
    DECL_FIELD(DoorTrigger, DummyCar_, "empty"),
    DECL_FIELD(DoorTrigger, hit.collider, "null"),
    decl::Row{"DoorTrigger", "directions",
              [](GameObject* go) { return ShowDirections(go->AddComponent<DoorTrigger>()->directions); },
              "(0, -1, 0)(0, 0, 1)(0, 0, -1)(-1, 0, 0)(1, 0, 0)"},
    // Stunts and jumps.
    DECL_FIELD(JumpCounter, JumpReward, "0"),
    DECL_FIELD(circleStunt, StuntPath, "empty"),
    DECL_FIELD(circleStunt, speed, "0"),
    DECL_FIELD(CircularStuntClimbing, detectionDistance, "2"),
    DECL_FIELD(CircularStuntClimbing, rotationSpeed, "5"),
    DECL_FIELD(CircularStuntClimbing, gravityScale, "9.81"),
    DECL_FIELD(CircularStuntClimbing, wallFrictionValue, "20"),
    DECL_FIELD(CircularStuntClimbing, stuntLayer, "0"),
    DECL_FIELD(CircularStuntClimbing, isClimbing, "false"),
    DECL_FIELD(PinManager, RigidPinTemplate, "null"),
    DECL_FIELD(FruitsContainer, Fruitsparent, "size 0"),
    DECL_FIELD(WarningSign, player, "empty"),
    DECL_FIELD(EnemyIndication, Life, "empty"),
    DECL_FIELD(DistanceManager, OnscreenText, "empty"),
};

// Needs only the bare engine context, not the open world, so no scene can overwrite the values
// under test.
class MissionDeclarations : public EngineTest {};

}  // namespace

// Walks the table and compares text with text, so an expected value must be written just as its
// reader prints it: floats such as 90 without decimals, strings with their quotes, lists as "size
// 0" and unset references as "empty" or "null". Rows made with DECL_VALUE hold values that need no
// component, such as enum numbers and plain structs.
TEST_F(MissionDeclarations, FieldsStartFromTheirConstructionValues) {
    for (const auto& row : kMissionDefaults) {
        // A new object for every row, named after the class and field, so a component added by one
        // reader cannot influence the next.
        auto* go = ctx.Create(std::string(row.cls) + "." + row.field);
        // EXPECT_EQ lets the loop go on after a mismatch, so one run lists every wrong default.
        // The added text names the field, because the compared strings alone would not tell which
        // row failed.
        EXPECT_EQ(row.read(go), row.expected) << row.cls << "::" << row.field;
    }
}

// Static references outlive the objects of a single test, so one that Engine::Reset did not clear
// would carry over into the next test. A new static reference in the mission classes needs an
// assignment before the reset and a check after it.
TEST_F(MissionDeclarations, ResetPutsEveryStaticBack) {
    auto* go = ctx.Create("statics");
    // Each static gets a real component first, so that the reset has something to clear. They
    // would be empty at the end anyway if they were left unset here, and the checks would prove
    // nothing.
    WarningSign::instance = go->AddComponent<WarningSign>();
    EnemyIndication::instance = go->AddComponent<EnemyIndication>();
    DistanceManager::Instance = go->AddComponent<DistanceManager>();

    // From here on only the statics are read. The object and its components belong to the state
    // that was just reset and must not be used again.
    Engine::Reset();

    // Asks the reference itself whether it is set, without following it to a component that may be
    // gone.
    EXPECT_FALSE(WarningSign::instance.assigned());
    EXPECT_FALSE(EnemyIndication::instance.assigned());
    EXPECT_FALSE(DistanceManager::Instance.assigned());
}

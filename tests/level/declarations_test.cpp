// Construction defaults and statics of the level-play classes, against the
// values the level code starts from.
#include <gtest/gtest.h>

#include <type_traits>

#include "level/AutoDisable.h"
#include "level/BoundryTrigger.h"
#include "level/CarUnlockTrigger.h"
#include "level/Coin.h"
#include "level/CoinPickup.h"
#include "level/DeactivateTrigger.h"
#include "level/FallCollisionFail.h"
#include "level/FinishTrigger.h"
#include "level/GamePlayManager.h"
#include "level/HardleHandler.h"
#include "level/LevelCompleteScript.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/ManageMissionData.h"
#include "level/MissionData.h"
#include "level/MoneyCounterAuto.h"
#include "level/OWMissionComplete.h"
#include "level/OW_LevelData.h"
#include "level/OnenableDisable.h"
#include "level/PropHandler.h"
#include "level/PropsSelector.h"
#include "level/Rewardpanel.h"
#include "level/SetColliders.h"
#include "level/TriggerCheck.h"
#include "level/TriggerDetection.h"
#include "level/UiManager.h"
#include "level/WaterTrigger.h"
#include "tests/support/DeclarationTable.h"
#include "tests/support/TestContext.h"

// Scene copies clone components field by field; a class that cannot be
// copied would silently vanish from every copy.
using fields::kAllCopyable;
// Checked while compiling, so a listed class that loses its copyability stops the build before any
// test runs. The list is kept by hand: a new level component has to be added here as well as to
// the table below. It holds every component that has a row there, and also Coin,
// LevelCompleteScript and PropHandler, which have none. MissionData is a plain record and not a
// component, so it has rows but no place in this list.
static_assert(
    kAllCopyable<AutoDisable, BoundryTrigger, CarUnlockTrigger, Coin, CoinPickup, DeactivateTrigger,
                 FallCollisionFail, FinishTrigger, GamePlayManager, HardleHandler, LevelCompleteScript,
                 LevelManager, LevelProperties, ManageMissionData, MoneyCounterAuto, OWMissionComplete,
                 OW_LevelData, OnenableDisable, PropHandler, PropsSelector, Rewardpanel, SetColliders,
                 TriggerCheck, TriggerDetection, UiManager, WaterTrigger>);

namespace {

// Written from the level code's data model, not from the headers.
const std::vector<decl::Row> kLevelDefaults = {
    // Level records.
    DECL_FIELD(LevelProperties, spawnPoint, "empty"),
    DECL_FIELD(LevelProperties, SpawnPoints, "size 0"),
    DECL_FIELD(LevelProperties, skybox.get(), "null"),
    DECL_FIELD(LevelProperties, levelIntro, "empty"),
    DECL_FIELD(LevelProperties, fog, "false"),
    DECL_FIELD(LevelProperties, fogstart, "0"),
    DECL_FIELD(LevelProperties, fogEnd, "0"),
    DECL_FIELD(LevelProperties, EnableShadows, "false"),
    DECL_FIELD(LevelProperties, IsRampLevel, "false"),
    DECL_FIELD(OW_LevelData, CarPos, "empty"),
    DECL_VALUE(MissionData, TimeBonus, MissionData{}.TimeBonus, "0"),
    DECL_VALUE(MissionData, MissionTitle, MissionData{}.MissionTitle, "\"\""),
    DECL_VALUE(MissionData, missionObjToInstantiate, MissionData{}.missionObjToInstantiate, "null"),
    DECL_FIELD(ManageMissionData, thisMissionData.get(), "null"),
    // Level manager.
    DECL_FIELD(LevelManager, Level, "empty"),
    DECL_FIELD(LevelManager, CurrentPlayer, "empty"),
    DECL_FIELD(LevelManager, currentSpawnedCar, "empty"),
    DECL_FIELD(LevelManager, currentIntro, "empty"),
    DECL_FIELD(LevelManager, PlayerIsInCar, "false"),
    DECL_FIELD(LevelManager, CanChangeCar, "true"),
    DECL_FIELD(LevelManager, _introSkipped, "false"),
    DECL_FIELD(LevelManager, levelfail, "false"),
    DECL_FIELD(LevelManager, fromopenworld, "false"),
    DECL_FIELD(LevelManager, CurrentMission, "0"),
    DECL_FIELD(LevelManager, IsContainerLevelPlaying, "false"),
    DECL_FIELD(LevelManager, ConterMissionStatus, "false"),
    DECL_FIELD(LevelManager, DoorTriggerPlayerCar, "empty"),
    DECL_FIELD(LevelManager, CurrentCarIndex, "0"),
    DECL_FIELD(LevelManager, CarSelectFromMobile, "false"),
    DECL_FIELD(LevelManager, CarChangeFromMobile, "false"),
    DECL_FIELD(LevelManager, dummyref, "0"),
    DECL_FIELD(LevelManager, currentpos, "(0, 0, 0)"),
    DECL_FIELD(LevelManager, CurrentRot, "(0, 0, 0, 0)"),
    DECL_FIELD(LevelManager, num, "0"),
    DECL_FIELD(LevelManager, OpenWorldCarModels, "size 0"),
    DECL_FIELD(LevelManager, Funnels, "size 0"),
    DECL_FIELD(LevelManager, CheckPointMissions, "size 0"),
    DECL_FIELD(LevelManager, OpenWorldCars, "size 0"),
    DECL_FIELD(LevelManager, InstantiatedCars, "size 0"),
    DECL_FIELD(LevelManager, PlayerCarModels, "size 0"),
    DECL_FIELD(LevelManager, MonsterTruckSmallTemplate, "null"),
    DECL_FIELD(GamePlayManager, activePlayerVehicle, "empty"),
    DECL_FIELD(GamePlayManager, groundLayerMask, "0"),
    // Outcome flow and HUD.
    DECL_FIELD(UiManager, isLevelComplete, "false"),
    DECL_FIELD(UiManager, isLevelFailed, "false"),
    DECL_FIELD(UiManager, rewardedCarSprites, "size 0"),
    DECL_FIELD(UiManager, targetDistances, "size 0"),
    DECL_FIELD(UiManager, uiButtons, "size 0"),
    DECL_FIELD(UiManager, MobActive, "0"),
    DECL_FIELD(UiManager, ContainerChallengeStarted, "false"),
    DECL_FIELD(UiManager, playerSprite, "null"),
    DECL_FIELD(UiManager, MissionTrigger_, "empty"),
    // Level triggers.
    DECL_FIELD(FinishTrigger, delay, "2"),
    DECL_FIELD(FinishTrigger, _once, "false"),
    DECL_FIELD(TriggerCheck, oneceHit, "false"),
    DECL_FIELD(TriggerCheck, colliders, "size 0"),
    DECL_FIELD(FallCollisionFail, _once, "false"),
    DECL_FIELD(WaterTrigger, _once, "false"),
    DECL_FIELD(WaterTrigger, elapsedTime, "0"),
    DECL_FIELD(WaterTrigger, duration, "0"),
    DECL_FIELD(BoundryTrigger, OnBoundaryExit, "listeners 0"),
    DECL_FIELD(DeactivateTrigger, TargetTag, "\"\""),
    DECL_FIELD(CarUnlockTrigger, Level, "empty"),
    DECL_FIELD(TriggerDetection, Tag, "\"Player\""),
    DECL_FIELD(TriggerDetection, TriggerEnterEvent, "listeners 0"),
    DECL_FIELD(TriggerDetection, TriggerExitEvent, "listeners 0"),
    // Level-end rewards.
    DECL_FIELD(OWMissionComplete, RewardGold, "0"),
    DECL_FIELD(OWMissionComplete, RewardGems, "0"),
    DECL_FIELD(Rewardpanel, reward, "0"),
    DECL_FIELD(CoinPickup, animationDuration, "1"),
    DECL_FIELD(MoneyCounterAuto, rewardText, "empty"),
    DECL_FIELD(MoneyCounterAuto, addCoins, "0"),
    DECL_FIELD(MoneyCounterAuto, tempMoney, "0"),
    DECL_FIELD(MoneyCounterAuto, reward, "0"),
    DECL_FIELD(MoneyCounterAuto, numOfIteration, "30"),
    DECL_FIELD(MoneyCounterAuto, rate, "0.05"),
    // Level props.
    DECL_FIELD(PropsSelector, playerObject, "empty"),
    DECL_FIELD(PropsSelector, PropsMovementStatus, "1"),
    DECL_FIELD(PropsSelector, fastCheck, "false"),
    DECL_FIELD(PropsSelector, distance, "0"),
    DECL_VALUE(ObjectStatus, Physics, ObjectStatus::Physics, "0"),
    DECL_FIELD(AutoDisable, DisableTime, "0"),
    DECL_FIELD(OnenableDisable, useOnEnable, "false"),
    DECL_FIELD(OnenableDisable, useOnDisable, "false"),
    DECL_FIELD(SetColliders, viewPort, "(0, 0.5, 10)"),
    DECL_FIELD(SetColliders, viewPort1, "(0, 0.5, -10)"),
    DECL_FIELD(SetColliders, cubePos, "(0, 0, 0)"),
    DECL_FIELD(SetColliders, cubePos1, "(0, 0, 0)"),
    DECL_FIELD(HardleHandler, Mass, "0"),
    DECL_FIELD(HardleHandler, IsKinematic, "false"),
    DECL_FIELD(HardleHandler, Constraints, "0"),
};

// Adds nothing to EngineTest. No content is registered and no scene is loaded, so the components
// are looked at on bare objects, without values that a scene would have put into them.
class LevelDeclarations : public EngineTest {};

}  // namespace

// Each row carries a function that adds its component to the object it is given and turns one
// field into text through decl::Show, so fields of different types can share one table. The text
// depends on the type: an unset Ref reads "empty", a null raw pointer "null", a vector "size 0",
// and a string keeps its quotes, as in "\"Player\"". A field that changes type may therefore need
// another expected text even when its value stays the same.
TEST_F(LevelDeclarations, FieldsStartFromTheirConstructionValues) {
    for (const auto& row : kLevelDefaults) {
        // A new object for each row keeps one row's component from meeting another's, though many
        // rows add the same class. The name joins class and field, as in "FinishTrigger.delay".
        // Rows made with DECL_VALUE take the object too but ignore it.
        auto* go = ctx.Create(std::string(row.cls) + "." + row.field);
        // The comparison is between texts, not numbers. Floats go through a stream with its
        // default six significant digits, so 1.0f reads "1" and 0.05f reads "0.05", and a
        // difference beyond the sixth digit would not show. A row that fails doesn't stop the
        // loop, so one run reports every wrong default by class and field.
        EXPECT_EQ(row.read(go), row.expected) << row.cls << "::" << row.field;
    }
}

// Every static is first moved away from its starting value and only then reset. Without that first
// half, the checks at the end would pass on statics that nobody had touched. A static added to
// these classes needs a line in both halves.
TEST_F(LevelDeclarations, ResetPutsEveryStaticBack) {
    auto* go = ctx.Create("managers");
    // The instance is assigned here directly, so the test doesn't depend on the component
    // registering itself when it is added.
    LevelManager::instance = go->AddComponent<LevelManager>();
    // The listener does nothing, as only the count matters. It has to be there for the 0 expected
    // after the reset to mean anything.
    LevelManager::CarUpdatedEvent.AddListener([](TVX_CarController*) {});
    GamePlayManager::Instance = go->AddComponent<GamePlayManager>();
    auto* ui = go->AddComponent<UiManager>();
    // Instance and instance are two separate statics that differ only in case. Both are set to the
    // same component and both are checked afterwards, since clearing one says nothing about the
    // other.
    UiManager::Instance = ui;
    UiManager::instance = ui;
    // Set to true because false is the value expected after the reset.
    UiManager::dontShowIntro = true;
    LevelCompleteScript::instance = go->AddComponent<LevelCompleteScript>();
    PropHandler::Instance = go->AddComponent<PropHandler>();

    // From here on only the statics are read, not go or ui, which belong to the time before the
    // reset.
    Engine::Reset();

    EXPECT_FALSE(LevelManager::instance.assigned());
    // The event is static and outlives a single test, so a listener left on it would still be
    // called when a later test raised the event.
    EXPECT_EQ(LevelManager::CarUpdatedEvent.GetListenerCount(), 0);
    EXPECT_FALSE(GamePlayManager::Instance.assigned());
    EXPECT_FALSE(UiManager::Instance.assigned());
    EXPECT_FALSE(UiManager::instance.assigned());
    EXPECT_FALSE(UiManager::dontShowIntro);
    EXPECT_FALSE(LevelCompleteScript::instance.assigned());
    EXPECT_FALSE(PropHandler::Instance.assigned());
}

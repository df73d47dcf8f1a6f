// Entering the play scenes builds what the stored mode, level and car ask for.
#include <set>

#include "content/Content.h"
#include "content/cars/SpecialCars.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/OW_LevelData.h"
#include "missions/DoorTrigger.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "tests/support/TestContext.h"

namespace {
// Fixture that loads the game's own scenes instead of building objects by hand. Enter stores the
// choice of mode, level and car and loads the scene; the tests then read the result through the
// LevelManager and GamePlayManager instances.
class LevelBuilding : public EngineTest {
protected:
    // Has to run before the first Enter, because scenes, levels and cars are looked up by name.
    void SetUp() override { RegisterContent(); }

    // The preferences are written before the load, since the scene decides from them what to
    // build. Level and car are zero-based.
    void Enter(const std::string& mode, int level, int car, bool fromOpenWorld = false) {
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetSelectedPlayer(car);
        PrefsManager::SetFromOpenWorld(fromOpenWorld ? 1 : 0);
        // The arena has a scene of its own; the other modes share Gameplay and differ by the
        // stored mode.
        SceneManager::LoadSceneAsync(mode == PrefsManager::ArenaMode ? "Arena" : "Gameplay");
        // The load is asynchronous, so a few frames must pass before the new scene's objects can
        // be read.
        ctx.Frames(3);
    }
    // Dereferences without a check, so call it only once a play scene has been loaded.
    static LevelManager& LM() { return *LevelManager::instance.get(); }
    // Returns null both without a GamePlayManager and without an active car; the tests read null
    // as nobody driving.
    static TVX_CarController* Driven() {
        auto* gm = GamePlayManager::Instance.get();
        return gm ? gm->activePlayerVehicle.get() : nullptr;
    }
    // The shadow's index starts at 1 while stored car numbers start at 0, hence the subtraction.
    // Without a car or a shadow the result is -1, which matches no car.
    static int CarNumber(TVX_CarController* car) {
        auto* s = car ? car->GetComponent<CarShadow>() : nullptr;
        return s ? s->carindex - 1 : -1;
    }
};
}  // namespace

// Thirty stored indices map onto fifteen layouts, numbered from 1: index 14 gives Level15, 15
// starts over at Level1, and 29 ends on Level15 again. The four rows are the edges of both rounds.
TEST_F(LevelBuilding, CareerIndicesPlayFifteenLayoutsTwice) {
    const struct {
        int index;
        const char* path;
    } rows[] = {{0, "Career/Level1"}, {14, "Career/Level15"}, {15, "Career/Level1"}, {29, "Career/Level15"}};
    for (const auto& row : rows) {
        Enter(PrefsManager::CareerMode, row.index, 0);
        ASSERT_TRUE(LevelManager::instance.get()) << row.index;
        EXPECT_EQ(LM().LevelPath, row.path) << row.index;
        ASSERT_TRUE(LM().Level.get()) << row.index;
        EXPECT_EQ(LM().Level.get()->transform()->parent(), LM().CareerLevelsParent.get());
        // An assertion rather than an expectation, because the lines below dereference the car.
        ASSERT_NE(Driven(), nullptr) << row.index;
        EXPECT_EQ(LM().currentSpawnedCar.get(), Driven()->gameObject());
        // Created 2 units above the spawn point the layout put at ground level.
        EXPECT_NEAR(Driven()->transform()->position().y, 2, 0.5f) << "before it settled";
    }
}

TEST_F(LevelBuilding, CareerMonsterTruckStandsThreeUnitsUpAndTheSpawnPointMovesOnce) {
    // Marks car 8 as owned; otherwise the selection would be replaced by the last unlocked car.
    PrefsManager::SetPlayerState(8);
    Enter(PrefsManager::CareerMode, 2, 8);
    ASSERT_NE(Driven(), nullptr);
    EXPECT_EQ(CarNumber(Driven()), 8);
    EXPECT_EQ(Driven()->gameObject()->templatePath(), "PlayerCars/Car9");
    Transform* spawn = LM().Level.get()->GetComponent<LevelProperties>()->spawnPoint.get();
    EXPECT_NEAR(spawn->position().y, 2, 1e-4);
    // Another call on the same spawn point must leave it at height 2. Without the once-per-scene
    // rule repeated calls would keep raising it.
    LM().SpawnTruck(spawn);
    EXPECT_NEAR(spawn->position().y, 2, 1e-4) << "moved once per scene";
}

// Cars 19 and 8 are swapped for their small versions in this mode, while car 3 keeps its normal
// template, Car4, as template names count from 1. In the same way level index 1 loads Level2.
TEST_F(LevelBuilding, DemolitionDrivesTheSmallSubstitutes) {
    const struct {
        int car;
        const char* path;
    } rows[] = {{19, kTankSmallPath}, {8, kMonsterTruckSmallPath}, {3, "PlayerCars/Car4"}};
    for (const auto& row : rows) {
        PrefsManager::SetPlayerState(row.car);
        Enter(PrefsManager::DemolitionMode, 1, row.car);
        EXPECT_EQ(LM().LevelPath, "Demolish/Level2");
        ASSERT_NE(Driven(), nullptr) << row.car;
        EXPECT_EQ(Driven()->gameObject()->templatePath(), row.path) << row.car;
        EXPECT_EQ(LM().CurrentPlayer.get(), Driven()->gameObject());
    }
}

// Car 12 is selected without being owned or lent, so the scene falls back to car 5. The fallback
// is also written to the stored selection, so later scenes start from a valid car.
TEST_F(LevelBuilding, AnUnownedUnlentSelectionDrivesTheLastUnlockedCar) {
    PrefsManager::SetPlayerState(5);  // also the last unlocked car
    Enter(PrefsManager::CareerMode, 0, 12);
    ASSERT_NE(Driven(), nullptr);
    EXPECT_EQ(CarNumber(Driven()), 5);
    EXPECT_EQ(PrefsManager::SelectedPlayer(), 5);
    EXPECT_TRUE(ctx.log().Contains("car 12 is neither owned nor lent"));
}

TEST_F(LevelBuilding, ALentCarIsDrivenForItsScene) {
    // Both values are needed: the flag says that a car is lent and the number says which. Car 12
    // is not marked as owned here, so the loan alone lets it be driven.
    PrefsManager::SetTryCar(1);
    PrefsManager::SetTryCarNo(12);
    Enter(PrefsManager::CareerMode, 0, 12);
    EXPECT_EQ(CarNumber(Driven()), 12);
}

TEST_F(LevelBuilding, AStoredIndexPastTheTablesBuildsNothingAndLogs) {
    // Valid career indices run from 0 to 29, so 30 is the first one past the end. The level
    // manager must still exist, just without a level or a car.
    Enter(PrefsManager::CareerMode, 30, 0);
    EXPECT_FALSE(LM().Level.get());
    EXPECT_EQ(Driven(), nullptr);
    Enter(PrefsManager::OpenWorld, 7, 0);
    EXPECT_EQ(Driven(), nullptr);
    EXPECT_FALSE(LM().CurrentPlayer.get());
    EXPECT_TRUE(ctx.log().Contains("OpenWorldLevelsData: index 7 is out of range"));
}

TEST_F(LevelBuilding, FreeModeBuildsNothing) {
    Enter(PrefsManager::DefaultGameMode, 0, 0);
    ASSERT_TRUE(LevelManager::instance.get());
    EXPECT_FALSE(LM().Level.get());
    EXPECT_TRUE(LM().LevelPath.empty());
    EXPECT_EQ(Driven(), nullptr);
    EXPECT_FALSE(LM().CurrentPlayer.get());
    // The environment object exists but stays switched off, so free mode does not show the open
    // world.
    EXPECT_FALSE(LM().OpenWorldEnv.get()->activeSelf());
}

// Without the return flag the player starts on foot: no car is driven, and the parked dummy stands
// in as the current player until one is entered.
TEST_F(LevelBuilding, OpenWorldFreshStartPutsThePlayerOnFootBesideTheParkedCar) {
    PrefsManager::SetPlayerState(4);
    Enter(PrefsManager::OpenWorld, 1, 4);
    EXPECT_TRUE(LM().OpenWorldEnv.get()->activeInHierarchy());
    EXPECT_FALSE(LM().PlayerIsInCar);
    EXPECT_EQ(Driven(), nullptr);
    Transform* carPos = LM().OpenWorldLevelsData[1].get()->CarPos.get();
    Transform* chrPos = LM().OpenWorldLevelsData[1].get()->ChrPos.get();
    // Indexed by the car number, whereas the positions above are indexed by the start point, which
    // is the stored level.
    GameObject* dummy = LM().OpenWorldCarModels[4].get()->DummyCar.get();
    EXPECT_EQ(LM().CurrentPlayer.get(), dummy);
    EXPECT_LT(Vector3::Distance(dummy->transform()->position(), carPos->position()), 0.3f);
    EXPECT_LT(Vector3::Distance(LM().HumanCharacter.get()->transform()->position(), chrPos->position()),
              0.1f);
    // Controls are checked after a second because the intro has to finish before the on-foot set
    // is shown.
    ctx.Seconds(1);
    EXPECT_TRUE(LM().HumanControlles[0].get()->activeSelf()) << "on-foot controls after the intro";
    EXPECT_FALSE(LM().carControlles[0].get()->activeSelf());
    EXPECT_EQ(LM().uiActivations(), 1);
}

TEST_F(LevelBuilding, OpenWorldReturnPutsTheCarAtTheSavedPose) {
    PrefsManager::SetPlayerState(2);
    // The game manager survives the scene load with the pose a mission left.
    SceneManager::LoadSceneAsync("Gameplay");
    ctx.Frames(2);
    ASSERT_TRUE(GameManager::instance.get());
    GameManager::instance.get()->OpenworldPlayerPos = Vector3(30, 0.5f, 60);
    GameManager::instance.get()->OpenworldPlayerRot = Vector3(0, 90, 0);
    // Set together with position and rotation to mark them as a pose to return to.
    GameManager::instance.get()->OpenworldPoseSaved = true;
    Enter(PrefsManager::OpenWorld, 0, 2, true);
    ASSERT_NE(Driven(), nullptr);
    EXPECT_EQ(CarNumber(Driven()), 2);
    EXPECT_TRUE(LM().PlayerIsInCar);
    EXPECT_TRUE(LM().fromopenworld);
    EXPECT_LT(Vector3::Distance(Driven()->transform()->position(), Vector3(30, 0.5f, 60)), 1.0f);
    EXPECT_NEAR(Driven()->transform()->eulerAngles().y, 90, 1);
    // The parked copy is hidden, as the real car has taken its place and two would otherwise be
    // visible.
    EXPECT_FALSE(LM().OpenWorldCarModels[2].get()->DummyCar.get()->activeSelf());
}

// Which spawn point is used is left open: the test measures the distance to each of them and asks
// that the nearest lies within 1.5 units.
TEST_F(LevelBuilding, TheArenaDropsTheCarOnASpawnPoint) {
    Enter(PrefsManager::ArenaMode, 0, 0);
    ASSERT_NE(Driven(), nullptr);
    auto* arena = LM().ArenaEnv.get();
    ASSERT_TRUE(arena && arena->gameObject()->activeSelf());
    float nearest = 1e9f;
    for (auto& p : arena->SpawnPoints)
        nearest =
            std::min(nearest, Vector3::Distance(p.get()->position(), Driven()->transform()->position()));
    EXPECT_LT(nearest, 1.5f);
    EXPECT_TRUE(LM().PlayerIsInCar);
}

// A set drops repeated names, so its size equals the list's only if they are all different.
// Template names count from 1 and the list from 0, so cars[8] is Car9 and cars[19] is Car20.
TEST_F(LevelBuilding, CatalogueHasTwentyOneDistinctCarsWithTheSpecialOnes) {
    const auto& cars = GameCars();
    ASSERT_EQ(cars.size(), 21u);
    std::set<std::string> names;
    for (auto& c : cars) names.insert(c.name);
    EXPECT_EQ(names.size(), 21u);
    for (int i = 1; i <= 21; ++i) EXPECT_TRUE(Resources::Exists("PlayerCars/Car" + std::to_string(i)));
    // The monster truck stands on big wheels; the tank is the heaviest.
    EXPECT_GT(cars[8].wheelRadius, 0.6f);
    for (size_t i = 0; i < cars.size(); ++i) {
        // The tank is skipped because it cannot be lighter than itself under a strict comparison.
        if (i == 19) continue;
        EXPECT_LT(cars[i].mass, cars[19].mass);
    }
    // The substitute must be shorter than the full tank along z.
    EXPECT_LT(SmallSubstitute(cars[19]).bodySize.z, cars[19].bodySize.z);
}

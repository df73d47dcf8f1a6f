// The real arena and open world with their opponents, traffic and pedestrians.
#include <deque>
#include <set>
#include <string>

#include "ai/AiCarsManager.h"
#include "ai/PedestrianSpawner2.h"
#include "ai/TVX_AiCarController.h"
#include "content/Content.h"
#include "content/levels/CourseLayout.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/WaypointsContainer.h"
#include "tests/support/PlayEntry.h"
#include "tests/support/TestContext.h"

namespace {
// Enters the built arena and open world in play mode and checks how opponents, traffic and
// pedestrian groups behave around the player. Tests reach the live objects through the level's
// singletons after Enter has loaded the scene, then advance it by frames or seconds. The arena
// tests follow a crash and an explosion; the open-world test drives a loop and checks its limits
// frame by frame.
class Worlds : public EngineTest {
protected:
    void SetUp() override {
        // The content has to be registered before Enter can load a scene by name, so this runs
        // ahead of each test body.
        RegisterContent();
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    }
    void Enter(const std::string& mode, const char* scene) { EnterPlay(ctx, mode, scene); }
    // Looks the vehicle up afresh on each call, because the active one changes when a wreck is
    // replaced. Gives null while there is no play manager or no vehicle.
    static TVX_CarController* Player() {
        auto* gm = GamePlayManager::Instance.get();
        return gm ? gm->activePlayerVehicle.get() : nullptr;
    }
    // Gives null when no level is loaded or the level has no opponents' manager; callers assert on
    // it before use.
    static AiCarsManager* Opponents() {
        auto* lm = LevelManager::instance.get();
        return lm ? lm->AiCarManager.get() : nullptr;
    }
    // The built-in driver on the scene's loop, as --autodrive places it.
    void Autodrive(const char* scene) {
        auto* driver = ctx.Create("AutoDriver")->AddComponent<AutoDriver>();
        // The driver has to be placed after Enter, and with the same scene name, so that its
        // checkpoints lie on the loaded streets.
        driver->checkpoints = content::DriveLoop(scene);
        // Needs one speed for each checkpoint, so the list is sized from the checkpoints set just
        // above.
        driver->speeds.assign(driver->checkpoints.size(), 45.0f);
        driver->loop = true;
    }
};

TEST_F(Worlds, ArenaOpponentsAreThePlayersCarsDrivenByTheAiAndWriteNothingOfTheHud) {
    Enter(PrefsManager::ArenaMode, "Arena");
    ctx.Seconds(1);
    TVX_CarController* player = Player();
    AiCarsManager* manager = Opponents();
    ASSERT_TRUE(player && manager);
    EXPECT_TRUE(manager->StartAi);
    ASSERT_EQ(manager->AiCars.size(), 8u);
    // A set of template paths: two opponents built from the same car would collapse into one entry
    // and leave fewer than eight.
    std::set<std::string> cars;
    for (auto& ref : manager->AiCars) {
        TVX_AiCarController* ai = ref.get();
        ASSERT_TRUE(ai);
        GameObject* car = ai->gameObject();
        EXPECT_TRUE(car->activeInHierarchy());
        EXPECT_EQ(car->layer, Layers::AiCar) << "never taken for the player's car by the triggers";
        EXPECT_EQ(ai->controller.get()->chaseTarget.get(), player->transform());
        // The shared route is what an opponent follows when it is not the one chasing.
        EXPECT_EQ(ai->controller.get()->waypointsContainer.get(), manager->AiPaths.get());
        EXPECT_TRUE(car->GetComponent<VehicleController>());
        EXPECT_TRUE(car->GetComponent<TVX_CarController>()->enabled);
        auto* dents = car->GetComponent<TVX_Damage>();
        ASSERT_TRUE(dents);
        EXPECT_TRUE(dents->IsAi);
        EXPECT_FALSE(dents->parts.empty()) << "panels to shed";
        for (auto& part : dents->parts) {
            EXPECT_TRUE(part.get()->Joint()->weldWhileLocked) << "carried rigidly until loose";
            EXPECT_TRUE(part.get()->jointProperties.weldWhileLocked) << "and again once repaired";
        }
        cars.insert(car->templatePath());
        // Started on the loop, clear of every spawn point.
        for (auto& spawn : LevelManager::instance.get()->ArenaEnv.get()->SpawnPoints)
            EXPECT_GT(Vector3::Distance(car->transform()->position(), spawn.get()->position()), 20);
    }
    EXPECT_EQ(cars.size(), 8u) << "eight different catalogue cars";
    for (auto& part : player->GetComponent<TVX_Damage>()->parts)
        EXPECT_FALSE(part.get()->Joint()->weldWhileLocked) << "the player's panels give as they always did";

    // A hard crash of an opponent dents it and reaches nothing of the player's.
    UiManager* ui = UiManager::instance.get();
    // The readings are copied before the crash. Comparing them afterwards shows whether the
    // opponent's damage leaked into the player's health text, total damage or sparks.
    const std::string shown = ui->CarHealth.get()->text;
    CarDamageController* health = player->CarDamageControllerSC.get();
    const float damage = health->totalDamage;
    const int sparks = player->controller.get()->contactSparkCount;
    GameObject* opponent = manager->AiCars[0].get()->gameObject();
    auto* wall = ctx.Create("Wall");
    // Stands 3 units along world z from the car and 1 up, beyond the contact point given below at
    // 2 units.
    wall->transform()->SetPosition(opponent->transform()->position() + Vector3(0, 1, 3));
    auto* wallBox = wall->AddComponent<BoxCollider>();
    // The hit is injected rather than driven, so its strength and place are the same on each run
    // and do not depend on steering or on where the opponent has got to.
    Physics::InjectCollision(*opponent->GetComponent<BoxCollider>(), *wallBox, Vector3(0, 0, -40000),
                             opponent->transform()->position() + Vector3(0, 0.8f, 2), Vector3(0, 0, -1),
                             Vector3(0, 0, -15));
    // About half a second at 60 frames a second, leaving time for the damage code to react before
    // the readings are compared.
    ctx.Frames(30);
    EXPECT_FALSE(opponent->GetComponent<TVX_Damage>()->repaired) << "the opponent dents";
    EXPECT_EQ(ui->CarHealth.get()->text, shown);
    EXPECT_FLOAT_EQ(health->totalDamage, damage);
    EXPECT_EQ(player->controller.get()->contactSparkCount, sparks);
}

// The wreck's replacement comes 3 s later; every opponent takes it as its target
// and one goes after it at once.
TEST_F(Worlds, AnExplosionInTheArenaGivesOneNewCarThatEveryOpponentTargets) {
    Enter(PrefsManager::ArenaMode, "Arena");
    ctx.Seconds(1);
    // Held as a Ref because the wreck is destroyed during the wait: the Ref then reads null, where
    // a raw pointer would dangle.
    Ref<TVX_CarController> first = Player();
    AiCarsManager* manager = Opponents();
    ASSERT_TRUE(first.get() && manager);
    // The hand-over at the start has already counted a chase, so the test compares against this
    // value rather than a fixed number.
    const int chases = manager->chases;
    first.get()->CarDamageControllerSC.get()->DamageCar(250);
    // Covers the 3 s replacement delay with 0.2 s to spare, while staying far below the 30 s after
    // which the rotation would add a chase of its own.
    ctx.Seconds(3.2f);
    TVX_CarController* next = Player();
    ASSERT_TRUE(next);
    EXPECT_FALSE(first.get());
    int playerCars = 0;
    for (auto* c : FindObjectsOfType<TVX_CarController>(true))
        if (c->gameObject()->layer == Layers::PlayerCar) ++playerCars;
    EXPECT_EQ(playerCars, 1);
    // One hand-over for the starting car and one for its replacement; a second replacement would
    // make it 3.
    EXPECT_EQ(manager->playerCars, 2);
    int chasing = 0;
    for (auto& ref : manager->AiCars) {
        VehicleAIController* driver = ref.get()->controller.get();
        EXPECT_EQ(driver->chaseTarget.get(), next->transform());
        if (driver->mode == AIMode::ChaseTarget) ++chasing;
    }
    EXPECT_EQ(manager->chases, chases + 1);
    // The earlier chaser must have gone back to its route unless it was picked again, or two would
    // be chasing now.
    EXPECT_EQ(chasing, 1);
}

// A minute of the open world with the autodriver: the traffic keeps to its
// budget and appears only out of reach, and groups far from the player are off
// once a check has passed (a check every half second of game time).
TEST_F(Worlds, TheOpenWorldKeepsItsTrafficBudgetAndWakesOnlyNearbyPedestrians) {
    Enter(PrefsManager::OpenWorld, "Gameplay");
    Autodrive("Gameplay");
    LevelManager* lm = LevelManager::instance.get();
    ASSERT_TRUE(lm);
    TrafficSpawner* traffic = lm->TrafficSpawner.get();
    PedestrianSpawner2* crowd = PedestrianSpawner2::instance.get();
    ASSERT_TRUE(traffic && crowd);
    EXPECT_EQ(traffic->amount, 6);
    EXPECT_FLOAT_EQ(crowd->_PathSpawnDist, 75);
    ASSERT_EQ(crowd->pedestrains.size(), 8u);
    EXPECT_TRUE(crowd->missions.empty());

    // The cars active on the previous frame. A car in the current list but not in here has just
    // appeared.
    std::set<TrafficCar*> driving;
    std::deque<Vector3> recent;  // where the player was over the last check and a bit
    // 36 frames are 0.6 s at 60 frames a second, slightly more than the half second between
    // checks, so the window reaches back past the latest one.
    const size_t window = 36;
    int maxActive = 0, onSeen = 0, offSeen = 0;
    for (int frame = 0; frame < 60 * 60; ++frame) {
        ctx.Frames(1);
        // Read again on each frame, because the target may change when the player gets into the
        // car.
        Transform* target = traffic->target.get();
        ASSERT_TRUE(target);
        auto cars = traffic->activeCars();
        // An ASSERT ends the test at the first frame over budget instead of repeating the failure
        // for the rest of the minute.
        ASSERT_LE(static_cast<int>(cars.size()), traffic->amount) << "frame " << frame;
        maxActive = std::max(maxActive, static_cast<int>(cars.size()));
        std::set<TrafficCar*> now(cars.begin(), cars.end());
        for (TrafficCar* c : cars) {
            // The distance limit holds only at the moment a car appears; one that was already
            // driving may come as close as it likes.
            if (driving.count(c)) continue;
            EXPECT_GE(Vector3::Distance(c->transform()->position(), target->position()), 39.5f)
                << "a car appeared in reach, frame " << frame;
        }
        driving = now;

        const Vector3 player = crowd->player.get()->transform()->position();
        recent.push_back(player);
        if (recent.size() > window) recent.pop_front();
        for (auto& ref : crowd->pedestrains) {
            GameObject* group = ref.get();
            if (!group->activeSelf()) {
                // A group that is off is only counted. The test makes no claim that a nearby group
                // must be on at a given frame.
                ++offSeen;
                continue;
            }
            ++onSeen;
            // Until the window is full there is too little history to say where the player stood
            // at the last check.
            if (recent.size() < window) continue;
            // Starts above any real distance, then takes the closest the player came within the
            // window. A group switched on at 70 units may still be on when the player has moved to
            // 80, because the next check has not run yet.
            float nearest = 1e9f;
            for (const Vector3& p : recent)
                nearest = std::min(nearest, Vector3::Distance(p, group->transform()->position()));
            EXPECT_LE(nearest, 75) << group->name << " on though far from the player, frame " << frame;
        }
    }
    // The spawner's own peak must agree with the one sampled frame by frame.
    EXPECT_EQ(traffic->maxActive(), maxActive);
    EXPECT_GE(maxActive, 3) << "the streets have traffic";
    // Both states have to occur, otherwise the distance test in the loop could pass without having
    // examined a group, or without one having been switched off.
    EXPECT_GT(onSeen, 0);
    EXPECT_GT(offSeen, 0);
    EXPECT_TRUE(lm->PlayerIsInCar) << "the driver got in and drove";
    EXPECT_FALSE(UiManager::instance.get()->isLevelFailed);
}
}  // namespace

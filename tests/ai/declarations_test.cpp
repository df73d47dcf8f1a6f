// Construction defaults of the opponents, traffic and ambient movers, and the
// reset of their statics.
#include <type_traits>
#include <vector>

#include "ai/AiCarsManager.h"
#include "ai/AnimalMovement.h"
#include "ai/AnimatedCarScript.h"
#include "ai/BezierCurveCar.h"
#include "ai/HelicopterAI.h"
#include "ai/MovementAnim.h"
#include "ai/PathMove.h"
#include "ai/PedestrianSpawner2.h"
#include "ai/TVX_AiCarController.h"
#include "platform/GameObject.h"
#include "tests/support/FieldTable.h"
#include "tests/support/TestContext.h"

namespace {
using namespace fields;

using AiDeclarations = EngineTest;

// The objects are plain locals rather than components added to a GameObject, and no frame is run,
// so the rows see only what construction leaves behind.
TEST_F(AiDeclarations, OpponentsAndTrafficStartAtTheirDefaults) {
    AiCarsManager arena;
    PedestrianSpawner2 spawner;
    TVX_AiCarController ai;
    ExpectRows("AiCarsManager",
               {{"AiCars", V(arena.AiCars.size()), V(0)}, {"StartAi", V(arena.StartAi), V(false)}});
    ExpectRows("PedestrianSpawner2", {{"_PathSpawnDist", V(spawner._PathSpawnDist), V(0)},
                                      {"wait", V(spawner.wait), V(0.5f)},
                                      {"pedestrains", V(spawner.pedestrains.size()), V(0)}});
    // An unset reference has no object to compare with, so the row asks assigned() instead of a
    // value.
    ExpectRows("TVX_AiCarController", {{"controller", V(ai.controller.assigned()), V(false)}});
}

TEST_F(AiDeclarations, AmbientMoversStartAtTheirDefaults) {
    AnimalMovement animal;
    HelicopterAI heli;
    PathMove path;
    AnimatedCarScript parked;
    MovementAnim spin;
    BezierCurveCar curve;
    // The rest of three seconds tested in movers_test.cpp depends on this pair: timer counts from
    // 0 up to timeToMove.
    ExpectRows("AnimalMovement", {{"speed", V(animal.speed), V(2)},
                                  {"timeToMove", V(animal.timeToMove), V(3)},
                                  {"timer", V(animal.timer), V(0)}});
    // followDistance and followHeight place the wanted point in the helicopter test: for a target
    // at (0, 30, 0) facing +z it is (0, 35, -10).
    ExpectRows("HelicopterAI", {{"followDistance", V(heli.followDistance), V(10)},
                                {"followHeight", V(heli.followHeight), V(5)},
                                {"moveSpeed", V(heli.moveSpeed), V(10)},
                                {"rotationSpeed", V(heli.rotationSpeed), V(5)}});
    ExpectRows("PathMove", {{"moveDuration", V(path.moveDuration), V(5)},
                            {"onPathEnd", V(path.onPathEnd.GetListenerCount()), V(0)}});
    ExpectRows("AnimatedCarScript", {{"tireRotationSpeed", V(parked.tireRotationSpeed), V(1)},
                                     {"isMoving", V(parked.isMoving), V(false)}});
    ExpectRows("MovementAnim", {{"rotationSpeed", V(spin.rotationSpeed), V(Vector3{0, 0, -15})}});
    ExpectRows("BezierCurveCar", {{"positioncounts", V(curve.positioncounts), V(0)}});
}

TEST_F(AiDeclarations, ResetClearsTheSpawnerAndCurveInstances) {
    GameObject* go = ctx.Create("World");
    // Both instances are set by hand, so the test does not depend on the components registering
    // themselves.
    PedestrianSpawner2::instance = go->AddComponent<PedestrianSpawner2>();
    BezierCurveCar::instance = go->AddComponent<BezierCurveCar>();
    // Without this check the expectations after the reset would also pass if the assignments had
    // never taken hold.
    ASSERT_TRUE(PedestrianSpawner2::instance && BezierCurveCar::instance);
    Engine::Reset();
    EXPECT_FALSE(PedestrianSpawner2::instance.assigned());
    EXPECT_FALSE(BezierCurveCar::instance.assigned());
}
}  // namespace

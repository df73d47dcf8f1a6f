// The game's side of the car controller on real physics: taking and leaving a
// car, flip recovery, open-world jumps, the coasting drag, the odometer (and
// that code moves are not driven distance), the ground aligner and the blast.
#include <cmath>
#include <functional>
#include <memory>
#include <string>

#include "camera/CameraShaker.h"
#include "camera/RotationController.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/UiManager.h"
#include "missions/JumpCounter.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/driving/DrivingWorld.h"

namespace {
using Hooks = DrivingWorldTest;

// Angles are read here as 0 to 360, so a lean of -10 appears as 350. The band between 60 and 300
// therefore means more than 60 degrees to either side: 90 and 270 count as rolled, 10 and 350 do
// not.
bool Rolled(const Transform* t) {
    const float roll = t->eulerAngles().z;
    return roll > 60 && roll < 300;
}

TEST_F(Hooks, TemplateCarIsParkedUntilTakenAndParksAgainOnTheGround) {
    AddFlatFloor();
    TVX_CarController* car = SpawnCar({0, 0, 0});
    ASSERT_TRUE(car);
    VehicleController& vc = Vc(car);
    EXPECT_EQ(car->controller.get(), &vc);
    EXPECT_TRUE(car->ThisRotationController);
    // Parked means that the hooks do not run and the odometer is off; taking the car switches both
    // on.
    EXPECT_FALSE(car->enabled);
    EXPECT_FALSE(car->recordDistance);

    car->SetCarForDrive();
    EXPECT_TRUE(car->enabled);
    EXPECT_TRUE(vc.enabled);
    EXPECT_TRUE(car->recordDistance);
    EXPECT_TRUE(vc.engineStarting);
    EXPECT_FALSE(vc.rigid.get()->isKinematic);
    // Gives the ground probe, which runs at intervals, time to report before the state is read.
    ctx.Seconds(0.5f);
    EXPECT_TRUE(car->isgrounded());
    EXPECT_FALSE(car->InAir);

    vc.gasInput = 1;
    ctx.Seconds(2);
    // The car has to be moving, or the zero speed after ExitCar would prove nothing.
    ASSERT_GT(vc.speed, 10);
    car->ExitCar();
    // On the ground the body is frozen within the call itself. A car left in the air takes seconds
    // to get there, as a later test shows.
    EXPECT_TRUE(vc.rigid.get()->isKinematic);
    EXPECT_FALSE(vc.enabled);
    EXPECT_FALSE(car->enabled);
    EXPECT_EQ(vc.speed, 0);
}

TEST_F(Hooks, CarOnItsSideIsPutUprightThreeUnitsHigherAfterThreeSeconds) {
    AddFlatFloor();
    // The heading of 30 is there to be kept: an upright pose that fell back to zero yaw would fail
    // the check at the end.
    TVX_CarController* car = DriveCar({0, 0, 0}, 30);
    ASSERT_TRUE(car);
    Transform* t = car->transform();
    t->SetPositionAndRotation(t->position() + Vector3(0, 1, 0), Quaternion::Euler(0, 30, 90));
    Vc(car).SetSpeed(2);

    // A negative respawnedAt means not yet. The loop ends with the first upright frame, or after
    // 3.5 s if none comes.
    float elapsed = 0, respawnedAt = -1;
    Vector3 before, after;
    while (elapsed < 3.5f && respawnedAt < 0) {
        // Taken anew before each frame, so that after minus before spans just the frame of the
        // recovery and shows its lift of 3 without the earlier settling.
        before = t->position();
        ctx.Frames(1);
        elapsed += TestContext::kFrame;
        // The car must stay on its side until just before the three seconds are up. The small gap
        // to 3 keeps rounding in the summed time from failing the test.
        if (elapsed < 2.95f) {
            ASSERT_TRUE(Rolled(t)) << "at " << elapsed << " s";
        }
        if (!Rolled(t)) {
            respawnedAt = elapsed;
            after = t->position();
        }
    }
    ASSERT_GT(respawnedAt, 0) << "never put upright";
    EXPECT_GE(respawnedAt, 3.0f);
    EXPECT_LE(respawnedAt, 3.1f);
    EXPECT_NEAR(after.y - before.y, 3, 0.2f);
    const Vector3 e = t->eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.y, 30), 0, 2);
    EXPECT_NEAR(Mathf::DeltaAngle(e.x, 0), 0, 2);
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 2);
    EXPECT_EQ(car->flipTimer, 0);
}

// Lanes of ground with a pit across each; the car glides over it at a steady
// 5 m/s, so the ground probe (every 0.2 s) sees it leave and land in step.
class Jumps : public DrivingWorldTest {
protected:
    // At 5 units a second the car covers one unit between two probes, which bounds how far off a
    // measured take-off or landing can be.
    static constexpr float kGlide = 5;

    // Two quads with a gap between them. A width of 14 gives ground from z = -40 to 0 and from 14
    // to 54, with the pit in between.
    void AddLane(float x, float pitWidth) {
        AddGround(0, x - 20, x + 20, -40, 0);
        AddGround(0, x - 20, x + 20, pitWidth, pitWidth + 40);
    }

    void Glide(TVX_CarController* car, float x, float pitWidth) {
        Rigidbody* rb = Vc(car).rigid.get();
        car->transform()->SetPositionAndRotation({x, 0.5f, -2}, Quaternion::identity());
        rb->SetAngularVelocity(Vector3::zero());
        // The glide starts 2 units before the pit and ends 2 units past it. For a width of 14 that
        // is 18 units in 3.6 s, from z = -2 to 16. The speed is set again before every frame, so
        // contact with the ground cannot slow the car.
        Run((pitWidth + 4) / kGlide, [&] {
            rb->SetVelocity({0, 0, kGlide});
            return true;
        });
    }
};

TEST_F(Jumps, OpenWorldJumpsOverFifteenUnitsReachTheJumpCounter) {
    // The pits have a floor 10 units down. Crossing above it must still count as being in the air.
    AddGround(-10, -3000, 3000, -3000, 3000);
    AddLane(0, 14);
    // Lanes are 40 wide, so this one covers x from 80 to 120 and stays clear of the first, which
    // ends at 20.
    AddLane(100, 16);
    TVX_CarController* car = DriveCar({0, 0, -10});
    ASSERT_TRUE(car);
    VehicleController& vc = Vc(car);
    // Hold the car level in the air: no gravity, no drag, no driver.
    vc.canControl = false;
    vc.rigid.get()->useGravity = false;
    vc.rigid.get()->drag = 0;
    // The jump panel shows once a jump is reported, with its length.
    GameObject* panel = ui->JumpCounter.get()->gameObject();
    auto* length = ctx.Create("JumpLength", panel->transform())->AddComponent<Text>();
    ui->JumpCounter.get()->JumpLengthText = length;
    // Hidden first, so that finding it active later can only mean that a jump was reported.
    panel->SetActive(false);
    auto reported = [panel] { return panel->activeSelf(); };

    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    Glide(car, 0, 14);
    // The jump is measured either way; its length decides whether it is reported, and 14 stays
    // under the limit of fifteen.
    EXPECT_NEAR(car->totaljump, 14, 0.5f);
    EXPECT_FALSE(reported()) << "1.4 is not a jump worth reporting";

    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    Glide(car, 100, 16);
    // The value is still the 14 of the first lane: outside the open world the landing is not
    // evaluated and the jump stays pending, as calculateJump shows.
    EXPECT_NEAR(car->totaljump, 14, 0.5f) << "measured outside the open world";
    EXPECT_TRUE(car->calculateJump);
    EXPECT_FALSE(reported());

    // Moving the car by code drops the pending jump: standing at the other lane
    // must not report the 100 units from the last take-off to here.
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    car->transform()->SetPosition({0, 0.5f, -2});
    ctx.Frames(2);
    EXPECT_FALSE(car->calculateJump);
    EXPECT_FALSE(reported());

    // The same lane as in career mode, so the mode is what makes the difference: now the jump is
    // measured, reported and closed.
    Glide(car, 100, 16);
    EXPECT_NEAR(car->totaljump, 16, 0.5f);
    EXPECT_FALSE(car->calculateJump);
    EXPECT_TRUE(reported());
    // The label shows a tenth of the length with one decimal, so rounding can move it by up to
    // 0.05. stof reads the number and stops at the unit.
    EXPECT_NEAR(std::stof(length->text), car->totaljump / 10, 0.051f) << length->text;
    EXPECT_TRUE(length->text.ends_with(" M")) << length->text;
}

TEST_F(Hooks, CarLeftInMidAirFallsToTheGroundAndIsParkedThere) {
    AddFlatFloor();
    TVX_CarController* car = DriveCar({0, 0, 0});
    ASSERT_TRUE(car);
    Rigidbody* rb = Vc(car).rigid.get();
    car->transform()->SetPosition({0, 6, 0});
    ctx.Frames(3);
    ASSERT_FALSE(car->isgrounded());
    car->ExitCar();
    // In the air the body has to stay dynamic, or the car would hang where it was left. Freezing z
    // keeps it from drifting along that axis as it falls.
    EXPECT_FALSE(rb->isKinematic);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::FreezePositionZ);
    EXPECT_FALSE(Vc(car).enabled);

    ctx.Seconds(3);
    EXPECT_LT(car->transform()->position().y, 0.5f);
    EXPECT_NEAR(car->transform()->position().z, 0, 0.05f);
    // The car is down by now but not yet parked. Together with the check 2.1 s later this places
    // the parking between 3 and 5.1 s after the exit.
    EXPECT_FALSE(rb->isKinematic);
    ctx.Seconds(2.1f);
    EXPECT_TRUE(rb->isKinematic);
    EXPECT_EQ(rb->constraints, RigidbodyConstraints::None);
    EXPECT_LT(car->transform()->position().y, 0.5f);
}

TEST_F(Hooks, CoastingOnTheGroundIsTheOnlyHighDrag) {
    AddFlatFloor();
    TVX_CarController* car = DriveCar({0, 0, 0});
    ASSERT_TRUE(car);
    VehicleController& vc = Vc(car);
    Rigidbody* rb = vc.rigid.get();
    // The high drag needs three things at once: no gas, no nitro and ground contact. Each case
    // after the first breaks exactly one of them.
    struct Case {
        const char* what;
        float gas;
        bool nitro;
        float height;  // 0: on the ground
        float drag;
    } cases[] = {
        {"coasting", 0, false, 0, 0.5f},
        {"gas pressed", 1, false, 0, 0.05f},
        {"nitro burning", 0, true, 0, 0.05f},
        {"in the air", 0, false, 8, 0.05f},
    };
    for (const Case& c : cases) {
        car->transform()->SetPositionAndRotation({0, c.height, 0}, Quaternion::identity());
        rb->SetVelocity(Vector3::zero());
        vc.gasInput = c.gas;
        car->startNos = c.nitro;
        // No case expects 0.01, so a match shows that the rule really wrote the drag.
        rb->drag = 0.01f;
        // On the ground the car gets time to settle. In the air three frames have to do, before it
        // drops from 8 units back to the floor.
        ctx.Frames(c.height > 0 ? 3 : 30);
        EXPECT_FLOAT_EQ(rb->drag, c.drag) << c.what;
    }
    // Out of the player's control the rule leaves the drag alone.
    vc.canControl = false;
    rb->drag = 3;
    ctx.Frames(2);
    EXPECT_FLOAT_EQ(rb->drag, 3);
}

TEST_F(Hooks, OdometerCountsDrivenMetresButNoMoveByCode) {
    AddFlatFloor();
    TVX_CarController* car = DriveCar({0, 0, 0});
    ASSERT_TRUE(car);
    VehicleController& vc = Vc(car);
    Transform* t = car->transform();
    // The total is a stored preference and need not start at zero, so the test compares
    // differences.
    const float start = PrefsManager::TotalDistance_();

    float path = 0;
    Vector3 last = t->position();
    vc.gasInput = 1;
    // The callback runs before each frame and so never sees the last one. The line after the loop
    // adds that final step.
    Run(4, [&] {
        path += Vector3::Distance(last, t->position());
        last = t->position();
        return true;
    });
    path += Vector3::Distance(last, t->position());
    const float driven = PrefsManager::TotalDistance_() - start;
    ASSERT_GT(path, 10);
    // The odometer may differ by two percent from the path summed here frame by frame.
    EXPECT_NEAR(driven, path, 0.02f * path);
    EXPECT_FLOAT_EQ(car->distanceInKilometers, PrefsManager::TotalDistance_() / 1000);

    // Come to rest, then move the car by code three ways.
    vc.gasInput = 0;
    // The car has to stand still, or metres it really rolled would blur the check that a move by
    // code adds none.
    vc.SetSpeed(0);
    ctx.Seconds(2);
    car->StartPos = {200, 0, 0};
    car->StartRotation = Quaternion::identity();
    // The moves can span hundreds of units while the total may grow by less than 0.1, so one that
    // was counted could not go unnoticed.
    struct Move {
        const char* what;
        std::function<void()> move;
    } moves[] = {
        {"ResetPos", [&] { car->ResetPos(); }},
        {"RespawnCar", [&] { car->RespawnCar(); }},
        {"a pose set from outside", [&] { t->SetPosition(t->position() + Vector3(-500, 0, 0)); }},
    };
    for (const Move& m : moves) {
        const float before = PrefsManager::TotalDistance_();
        m.move();
        ctx.Frames(2);
        EXPECT_LT(PrefsManager::TotalDistance_() - before, 0.1f) << m.what;
        // Lets the car settle at its new place before the next move is measured.
        ctx.Seconds(2);
    }
}

TEST_F(Hooks, GroundAlignerTurnsToTheSlopeOnlyFromFiveUnitsUp) {
    auto* slope = ctx.Create("Slope");
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{-50, 0, -50}, {-50, 0, 50}, {50, 0, 50}, {50, 0, -50}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    slope->AddComponent<MeshCollider>()->sharedMesh = mesh;
    // The tilted quad still passes through the origin, so an object above it at x = z = 0 has its
    // own height as the distance straight down.
    slope->transform()->SetRotation(Quaternion::Euler(20, 0, 0));

    struct Case {
        float height;
        float pitch;
    } cases[] = {{4, 0}, {6, 20}};
    for (const Case& c : cases) {
        auto* go = ctx.Create("Airborne");
        go->transform()->SetPositionAndRotation({0, c.height, 0}, Quaternion::identity());
        // The object has no Rigidbody, so it does not fall and its height stays the same while it
        // turns.
        auto* aligner = go->AddComponent<RotationController>();
        aligner->rotationSpeed = 6;
        aligner->doAlign = true;
        ctx.Seconds(1.5f);
        const Vector3 e = go->transform()->eulerAngles();
        EXPECT_NEAR(Mathf::DeltaAngle(e.x, c.pitch), 0, 1.5f) << "at " << c.height;
        EXPECT_NEAR(Mathf::DeltaAngle(e.y, 0), 0, 1) << "yaw kept at " << c.height;
        go->SetActive(false);
    }
}

TEST_F(Hooks, BlastHandsTheCameraToItsPivotAndStopsTheCar) {
    AddFlatFloor();
    TVX_CarController* car = DriveCar({0, 0, 0});
    ASSERT_TRUE(car);
    auto* health = ctx.Create("Health", car->transform())->AddComponent<CarDamageController>();
    car->CarDamageControllerSC = health;

    auto* rig = ctx.Create("Rig");
    rig->transform()->SetPosition({10, 0, 0});
    auto* pivot = ctx.Create("CameraParent", rig->transform());
    // With the rig at x = 10 this puts the pivot at (10, 2, -5) in the world, the starting point
    // of the drift checked at the end.
    pivot->transform()->SetLocalPosition({0, 2, -5});
    auto* camGo = ctx.Create("ChaseCamera", rig->transform());
    camGo->transform()->SetLocalPosition({0, 3, -8});
    auto* chase = camGo->AddComponent<VehicleCamera>();
    chase->playerCar = car->controller;
    camGo->AddComponent<Camera>();
    auto* shaker = camGo->AddComponent<CameraShaker>();
    // Off at first, so that finding it on afterwards shows that the blast started the shake.
    shaker->enabled = false;
    auto* blast = camGo->AddComponent<TVX_ChaseCamera>();
    blast->camera = chase;
    blast->CameraParent = pivot;
    ctx.Frames(1);

    blast->OnCarBlast();
    EXPECT_TRUE(health->cameraIsFar);
    // Pivot and camera were siblings under the rig. The blast frees the pivot and hangs the camera
    // on it, so moving the pivot is enough to carry the camera along.
    EXPECT_EQ(pivot->transform()->parent(), nullptr);
    EXPECT_EQ(camGo->transform()->parent(), pivot->transform());
    // The chase camera also loses its car; while it still had one to follow, it could pull the
    // view back from the pivot's path.
    EXPECT_FALSE(chase->playerCar);
    EXPECT_TRUE(shaker->enabled);
    EXPECT_FALSE(car->controller.get()->enabled);
    // Read after the change of parent, so that the comparison below covers the drift alone.
    const Vector3 camAt = camGo->transform()->position();
    ctx.Seconds(1.6f);
    // The pivot drifts from where it stood and the camera rides along.
    const Vector3 drift(-7, 4, 0);
    EXPECT_NEAR(Vector3::Distance(pivot->transform()->position(), Vector3(10, 2, -5) + drift), 0, 0.01f);
    EXPECT_NEAR(Vector3::Distance(camGo->transform()->position(), camAt + drift), 0, 0.01f);
}
}  // namespace

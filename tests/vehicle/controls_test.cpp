// On-screen pedals, the steering wheel, the buttons driver, the chase camera,
// the AI driver and the package's small helpers.
#include <cmath>

#include "content/cars/CarMeshes.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/MeshRenderer.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/SteeringWheel.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleButtonsInput.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleUtils.h"
#include "platform/vehicle/WaypointsContainer.h"
#include "tests/vehicle/VehicleWorld.h"

namespace {
using Controls = EngineTest;

// Both rates are per second: 4 * 0.125 gives 0.5 on the way up and 8 * 0.0625 takes 0.5 off on the
// way down. The tolerance is for whole frames: 0.125 s is 7.5 of them, so seven give 0.467 and
// eight give 0.533.
TEST_F(Controls, PedalRisesWhilePressedAndFallsBackWhenReleased) {
    auto* pedal = ctx.Create("Gas")->AddComponent<PedalButton>();
    pedal->sensitivity = 4;
    pedal->releaseSensitivity = 8;
    pedal->OnPointerDown();
    EXPECT_TRUE(pedal->pressing);
    ctx.Seconds(0.125f);
    EXPECT_NEAR(pedal->input, 0.5f, 0.05f);
    ctx.Seconds(0.5f);
    // The further half second would add 2, so this also shows the stop at 1.
    EXPECT_FLOAT_EQ(pedal->input, 1);
    pedal->OnPointerUp();
    EXPECT_FALSE(pedal->pressing);
    ctx.Seconds(0.0625f);
    EXPECT_NEAR(pedal->input, 0.5f, 0.05f);
    ctx.Seconds(0.2f);
    EXPECT_EQ(pedal->input, 0);

    // A script holds it part way; disabling lets go.
    pedal->Hold(0.3f);
    // A full second at 4 a second would carry a pressed pedal to 1, so staying at 0.3 shows that
    // the held value is the limit.
    ctx.Seconds(1);
    EXPECT_NEAR(pedal->input, 0.3f, 1e-5);
    pedal->enabled = false;
    // No frame runs in between: disabling clears the pedal at once.
    EXPECT_FALSE(pedal->pressing);
    EXPECT_EQ(pedal->input, 0);
}

TEST_F(Controls, PedalKeysPressOnTheEdgesOnly) {
    auto* pedal = ctx.Create("Gas")->AddComponent<PedalButton>();
    pedal->key = KeyCode::W;
    pedal->altKey = KeyCode::UpArrow;
    Input::SetKey(KeyCode::UpArrow, true);
    // The main key stays up, so the alternative key works by itself.
    ctx.Frames(2);
    EXPECT_TRUE(pedal->pressing);
    Input::SetKey(KeyCode::UpArrow, false);
    ctx.Frames(1);
    EXPECT_FALSE(pedal->pressing);
    // A held key that never changes does not undo a script's release.
    Input::SetKey(KeyCode::W, true);
    ctx.Frames(2);
    // W is still down here. Were the pedal to read the key's state each frame instead of its
    // changes, it would press itself again in the next three.
    pedal->Release();
    ctx.Frames(3);
    EXPECT_FALSE(pedal->pressing);
    Input::SetKey(KeyCode::W, false);
}

TEST_F(Controls, SteeringWheelFollowsThePointerAndSpringsBack) {
    auto* go = ctx.Create("Wheel");
    go->AddComponent<RectTransform>()->SetRect({860, 440, 200, 200});  // centre (960, 540)
    auto* wheel = go->AddComponent<SteeringWheel>();
    wheel->maximumSteeringAngle = 180;
    // The first touch sets the reference direction, and turning is measured from there about the
    // centre. Moving from above to the right is 90 degrees, and 90 of a lock of 180 gives an input
    // of 0.5.
    Input::SetMousePosition(ScreenPointFromCanvas({960, 440}));  // straight above the centre
    wheel->OnPointerDown();
    Input::SetMousePosition(ScreenPointFromCanvas({1060, 540}));  // a quarter turn clockwise
    ctx.Frames(1);
    EXPECT_NEAR(wheel->wheelAngle, 90, 0.5f);
    EXPECT_NEAR(wheel->input, 0.5f, 0.01f);
    // Two more quarter turns bring the pointer to 270 degrees, past the lock at 180. Going by way
    // of the bottom keeps each step under half a turn; a jump straight across would have no clear
    // direction.
    Input::SetMousePosition(ScreenPointFromCanvas({960, 640}));
    ctx.Frames(1);
    Input::SetMousePosition(ScreenPointFromCanvas({860, 540}));
    ctx.Frames(1);
    EXPECT_FLOAT_EQ(wheel->input, 1);  // clamped at the lock
    wheel->OnPointerUp();
    ctx.Seconds(1);
    EXPECT_EQ(wheel->input, 0);
}

TEST_F(Controls, ButtonsDriverWritesPedalsAndWheelIntoTheCar) {
    auto* car = ctx.Create("Car")->AddComponent<VehicleController>();
    auto* panel = ctx.Create("Panel");
    auto pedal = [&](const char* name, float v) {
        auto* p = ctx.Create(name, panel->transform())->AddComponent<PedalButton>();
        p->input = v;
        p->releaseSensitivity = 0;  // keep the set value
        return p;
    };
    auto* in = panel->AddComponent<VehicleButtonsInput>();
    in->gas = pedal("Gas", 0.8f);
    in->brake = pedal("Brake", 0.1f);
    in->left = pedal("Left", 0.2f);
    in->right = pedal("Right", 0.9f);
    in->handbrake = pedal("Handbrake", 1);
    in->boost = pedal("Nos", 0.5f);
    auto* wheel = ctx.Create("Wheel", panel->transform())->AddComponent<SteeringWheel>();
    // Nobody holds this wheel, so with a return speed it would start back to the middle before the
    // value is checked.
    wheel->returnSpeed = 0;
    // Set as a share of the lock, so the input is 0.6 whatever the maximum angle is.
    wheel->SetAngle(wheel->maximumSteeringAngle * 0.6f);
    in->steeringWheel = wheel;
    in->target = car;
    ctx.Frames(1);
    EXPECT_FLOAT_EQ(car->gasInput, 0.8f);
    EXPECT_FLOAT_EQ(car->brakeInput, 0.1f);
    EXPECT_FLOAT_EQ(car->steerInput, 1);  // 0.9 - 0.2 + 0.6, clamped
    EXPECT_FLOAT_EQ(car->handbrakeInput, 1);
    EXPECT_FLOAT_EQ(car->boostInput, 0.5f);
    // A missing pedal reads as 0.
    Object::Destroy(in->gas.get()->gameObject());
    // Two frames leave room for the destruction to finish before the driver reads the reference
    // again.
    ctx.Frames(2);
    EXPECT_EQ(car->gasInput, 0);
}

TEST_F(Controls, SettingsResetToTheirDefaults) {
    // All three are moved off their defaults first; otherwise the checks would pass even if Reset
    // did nothing. The values are static and belong to no object in the scene.
    VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    VehicleSettings::useSteeringWheel = true;
    VehicleSettings::tiltSensitivity = 9;
    VehicleSettings::Reset();
    EXPECT_EQ(VehicleSettings::controllerType, VehicleSettings::ControllerType::Keyboard);
    EXPECT_FALSE(VehicleSettings::useSteeringWheel);
    EXPECT_EQ(VehicleSettings::tiltSensitivity, 1.5f);
}

TEST_F(Controls, AudioSourceFactoryMakesANamedChildThatCanExpire) {
    auto* car = ctx.Create("Car");
    // The two sources differ in their loop and start flags but share the last one, which asks for
    // removal at the end. The crash plays at once and its clip lasts 0.5 s, so it is gone after
    // 0.7 s; the engine loop was not started and stays.
    auto* once =
        NewAudioSource(car, "Crash", 2, 50, 0.7f, AudioClip::Named("crash", 0.5f), false, true, true);
    auto* loop = NewAudioSource(car, "Engine", 1, 80, 1, AudioClip::Named("engine", 0.5f), true, false, true);
    ASSERT_TRUE(once && loop);
    EXPECT_EQ(once->gameObject()->name, "Crash");
    EXPECT_EQ(once->transform()->parent(), car->transform());
    EXPECT_EQ(once->minDistance, 2);
    EXPECT_EQ(once->maxDistance, 50);
    EXPECT_FLOAT_EQ(once->volume, 0.7f);
    EXPECT_TRUE(once->isPlaying());
    EXPECT_FALSE(loop->isPlaying());
    // A Ref turns false once its object is destroyed, whereas the raw pointers would dangle.
    Ref<AudioSource> onceRef = once, loopRef = loop;
    ctx.Seconds(0.7f);
    EXPECT_FALSE(onceRef);
    EXPECT_TRUE(loopRef);
    // Without an object to hang the source on, the factory gives back null.
    EXPECT_EQ(NewAudioSource(nullptr, "x", 1, 2, 1, nullptr, false, false, false), nullptr);
}

TEST_F(Controls, BoundsHelpersLookAtTheObjectAndItsChildren) {
    auto* car = ctx.Create("Car");
    car->transform()->SetPosition({10, 0, 0});
    auto addBox = [&](const char* name, Vector3 at, Vector3 size) {
        auto* go = ctx.Create(name, car->transform());
        go->transform()->SetLocalPosition(at);
        auto* mf = go->AddComponent<MeshFilter>();
        mf->mesh = MakeBoxMesh(size);
        go->AddComponent<MeshRenderer>();
        return mf;
    };
    addBox("Small", {-2, 0, 0}, {1, 1, 1});
    auto* big = addBox("Big", {2, 0, 0}, {3, 1, 1});
    // The helper joins the boxes and takes the middle of the whole. Averaging the two centres, 8
    // and 12, would give 10 instead of 10.5.
    Vector3 c = GetBoundsCenter(car);
    // From x = 10 - 2.5 to 10 + 3.5.
    EXPECT_NEAR(c.x, 10.5f, 1e-4);
    EXPECT_EQ(GetBiggestMesh(car), big);
    auto* empty = ctx.Create("Empty");
    empty->transform()->SetPosition({1, 2, 3});
    // With no renderer to measure, the object's own position is the answer.
    EXPECT_EQ(GetBoundsCenter(empty), Vector3(1, 2, 3));
    EXPECT_EQ(GetBiggestMesh(empty), nullptr);
}

using ChaseCamera = VehicleWorldTest;

TEST_F(ChaseCamera, FollowsBehindAndAboveTheCarAndCatchesUpAfterATurn) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    auto* cam = ctx.Create("Main Camera")->AddComponent<VehicleCamera>();
    cam->SetTarget(car->gameObject());
    EXPECT_EQ(cam->playerCar.get(), car);
    ctx.Frames(1);
    // Distance along the car's forward axis, negative when the camera is behind. It is measured
    // against the current heading, so it holds after the turn as well.
    auto behind = [&] {
        Vector3 d = cam->transform()->position() - car->transform()->position();
        return Vector3::Dot(d, car->transform()->forward());
    };
    EXPECT_NEAR(behind(), -cam->distance, 0.3f);
    EXPECT_NEAR(cam->transform()->position().y - car->transform()->position().y, cam->height, 0.2f);
    // Looking at the car.
    Vector3 toCar = (car->transform()->position() - cam->transform()->position()).normalized();
    // A dot product above 0.9 means the camera points within about 26 degrees of the car.
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), toCar), 0.9f);

    ASSERT_TRUE(DriveUpTo(car, 40));
    car->steerInput = 1;
    car->gasInput = 0.3f;
    Run(2);
    car->steerInput = 0;
    Run(3);
    // Two seconds of full lock have turned the car, and three straight ones give the camera time
    // to swing round. The limits are looser than before, 0.6 of the distance and about 32 degrees,
    // to allow for some lag.
    EXPECT_LT(behind(), -cam->distance * 0.6f);
    toCar = (car->transform()->position() - cam->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), toCar), 0.85f);

    // Without a target it stays where it is.
    cam->SetTarget(nullptr);
    // The gas is still at 0.3, so the car drives on and a camera that kept following would be seen
    // to move.
    Vector3 at = cam->transform()->position();
    Run(1);
    EXPECT_EQ(cam->transform()->position(), at);
}

using AIDriver = VehicleWorldTest;

TEST_F(AIDriver, FollowsWaypointsRoundASquare) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    auto* path = ctx.Create("Path")->AddComponent<WaypointsContainer>();
    for (Vector3 p : {Vector3(0, 0, 40), Vector3(40, 0, 40), Vector3(40, 0, 0), Vector3(0, 0, 0)})
        ctx.Create("Point", path->transform())->transform()->SetPosition(p);
    auto* ai = car->gameObject()->AddComponent<VehicleAIController>();
    ai->waypointsContainer = path;
    ai->targetSpeed = 40;
    // Without looping the index can run past the last point to 4, which is what ends the run
    // below.
    ai->loopWaypoints = false;
    float closest[4] = {1e9f, 1e9f, 1e9f, 1e9f};
    auto points = path->GetWaypoints();
    Run(60, [&] {
        for (int i = 0; i < 4; ++i)
            closest[i] =
                std::min(closest[i], Vector3::Distance(car->transform()->position(), points[i]->position()));
        return ai->currentWaypoint < 4;
    });
    // The distance is sampled once a frame and the car moves on between samples, about 0.19 m at
    // 40 km/h, so a little slack is added to the driver's own reach distance.
    for (int i = 0; i < 4; ++i) EXPECT_LT(closest[i], ai->reachDistance + 0.5f) << "waypoint " << i;
    // With nowhere left to go it brakes to a stop.
    Run(6);
    EXPECT_LT(std::fabs(car->speed), 2);
}

TEST_F(AIDriver, ChasesItsTarget) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    auto* target = ctx.Create("Prey");
    target->transform()->SetPosition({-30, 0, -30});  // behind and to the left
    auto* ai = car->gameObject()->AddComponent<VehicleAIController>();
    ai->mode = AIMode::ChaseTarget;
    ai->chaseTarget = target->transform();
    float closest = 1e9f;
    Run(20, [&] {
        // Updated before the test that ends the run, so the sample that stops it is included and
        // leaves closest at 3 or less, inside the 3.5 checked below.
        closest = std::min(closest,
                           Vector3::Distance(car->transform()->position(), target->transform()->position()));
        return closest > 3;
    });
    EXPECT_LT(closest, 3.5f);
}

// Writes the car's inputs only through its pedals: each rises at most 6 and
// falls at most 10 a second, and what the car gets is what the pedals show.
TEST_F(AIDriver, DrivesThroughPedalsThatMoveAtThePedalsRates) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    auto* path = ctx.Create("Path")->AddComponent<WaypointsContainer>();
    for (Vector3 p : {Vector3(0, 0, 60), Vector3(50, 0, 60), Vector3(50, 0, 0), Vector3(0, 0, 0)})
        ctx.Create("Point", path->transform())->transform()->SetPosition(p);
    auto* ai = car->gameObject()->AddComponent<VehicleAIController>();
    ai->waypointsContainer = path;
    ctx.Frames(3);
    // A pedal rising 6 a second moves 6 / 60 = 0.1 a frame, so three frames make 0.3.
    EXPECT_NEAR(car->gasInput, 3 * 6 * TestContext::kFrame, 1e-4f) << "three frames of a pedal pushed down";

    const float dt = TestContext::kFrame;
    VehicleAIController::Pedals last = ai->pedals;
    bool rose = false, fell = false, braked = false;
    // Changes of the index are counted instead of reading its value, so a return to the first
    // point counts too.
    int reached = 0, heading = ai->currentWaypoint;
    Run(25, [&] {
        if (ai->currentWaypoint != heading) ++reached;
        heading = ai->currentWaypoint;
        const VehicleAIController::Pedals& p = ai->pedals;
        // Each pair is one pedal's position before and after a frame, which lets one loop check
        // all five.
        const float travel[][2] = {{last.gas, p.gas},
                                   {last.brake, p.brake},
                                   {last.left, p.left},
                                   {last.right, p.right},
                                   {last.handbrake, p.handbrake}};
        for (const auto& t : travel) {
            // At 60 frames a second the limits are 0.1 up and about 0.167 down; the small addition
            // is for float rounding.
            EXPECT_LE(t[1] - t[0], 6 * dt + 1e-5f);
            EXPECT_LE(t[0] - t[1], 10 * dt + 1e-5f);
            // Rises and falls are noted over the whole run, because pedals that stood still would
            // pass both limits.
            rose |= t[1] > t[0] + 1e-4f;
            fell |= t[1] < t[0] - 1e-4f;
        }
        braked |= p.brake > 0.2f;
        EXPECT_FLOAT_EQ(car->gasInput, p.gas);
        EXPECT_FLOAT_EQ(car->brakeInput, p.brake);
        EXPECT_FLOAT_EQ(car->steerInput, p.right - p.left);
        // Must come after the comparisons, as it becomes the "before" of the next frame.
        last = p;
        return true;
    });
    EXPECT_TRUE(rose && fell);
    EXPECT_TRUE(braked) << "it slows for the corners";
    EXPECT_GE(reached, 4) << "and still gets round";
}

// Counts the times it is struck (by one object, when set).
class Struck : public Behaviour {
public:
    int times = 0;
    GameObject* by = nullptr;
    void OnCollisionEnter(Collision& c) override {
        // With no object set, any collision that begins counts, including one with the ground.
        if (!by || c.gameObject == by) ++times;
    }
};

TEST_F(AIDriver, AChaserRamsWithoutBrakingBacksOffWhenStuckAndComesAgain) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    auto* wall = ctx.Create("Wall");
    wall->transform()->SetPosition({0, 1.5f, 30});
    // The box is 3 high and centred at 1.5, so it stands on the floor. It has no Rigidbody, so the
    // car cannot push it away and is bound to get stuck.
    wall->AddComponent<BoxCollider>()->size = Vector3(8, 3, 1);
    auto* struck = wall->AddComponent<Struck>();
    auto* ai = car->gameObject()->AddComponent<VehicleAIController>();
    ai->mode = AIMode::ChaseTarget;
    ai->chaseTarget = wall->transform();
    bool backedOff = false;
    // Stays at -1 if the chaser does not back off, which then fails the check for at least one
    // strike.
    int strikesBeforeBacking = -1;
    Run(20, [&] {
        // The brake is checked just while the chaser is not reversing; what it does with the pedal
        // while backing off is left open.
        if (!ai->reversing()) {
            EXPECT_EQ(ai->held.brake, 0.0f) << "a chaser never brakes";
        } else if (!backedOff) {
            backedOff = true;
            strikesBeforeBacking = struck->times;
        }
        return true;
    });
    EXPECT_GE(strikesBeforeBacking, 1) << "it rammed before it backed off";
    EXPECT_TRUE(backedOff);
    EXPECT_GT(struck->times, strikesBeforeBacking) << "and came again";
}

// Shoving its quarry along is no way to wreck it: after a second in touch the
// chaser backs off and comes again, although it never stopped moving.
TEST_F(AIDriver, AChaserShovingItsTargetAlongBacksOffAfterASecond) {
    auto* car = SpawnCar({0, 0, 0}, ShippedCar());
    auto* prey = ctx.Create("Prey");
    prey->transform()->SetPosition({0, 0.8f, 25});
    prey->AddComponent<BoxCollider>()->size = Vector3(2, 1.6f, 4);
    // Having a Rigidbody, and less mass than the car's 1200, the prey can be shoved along, unlike
    // a wall.
    prey->AddComponent<Rigidbody>()->mass = 900;
    auto* struck = prey->AddComponent<Struck>();
    // The prey rests on the floor, and that contact must not pass for a strike by the car.
    struck->by = car->gameObject();
    auto* ai = car->gameObject()->AddComponent<VehicleAIController>();
    ai->mode = AIMode::ChaseTarget;
    ai->chaseTarget = prey->transform();
    // A time of -1 means "not yet", so each moment is recorded once, at its first occurrence.
    float firstTouch = -1, backedOffAt = -1, t = 0;
    float slowest = 1e9f;
    Run(15, [&] {
        t += TestContext::kFrame;
        if (struck->times > 0 && firstTouch < 0) firstTouch = t;
        // The slowest speed is taken from the first touch until the chaser first reverses. The
        // start from rest and the later change of direction would otherwise bring it down to about
        // zero.
        if (firstTouch >= 0 && backedOffAt < 0) {
            slowest = std::min(slowest, std::fabs(car->speed));
            if (ai->reversing()) backedOffAt = t;
        }
        return true;
    });
    // These two are ASSERTs because the difference between the times means nothing if either is
    // still -1.
    ASSERT_GE(firstTouch, 0) << "it reached its target";
    ASSERT_GE(backedOffAt, 0) << "it backed off";
    EXPECT_GT(slowest, 3) << "it was shoving, not stuck";
    // The half second on top of the push time allows for contact that comes and goes before the
    // chaser gives up.
    EXPECT_LT(backedOffAt - firstTouch, ai->pushTime + 0.5f);
    EXPECT_GE(struck->times, 2) << "and came again";
}
}  // namespace

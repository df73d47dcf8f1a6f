// Stunts and jumps: the jump panel's pay, the loop, the climbing wall, the
// launch and slow-down zones, pins and balls in the real open world; the fruit
// crate, the enemy read-out and the distance colours on their own.
#include <memory>
#include <string>
#include <vector>

#include "camera/CameraMove.h"
#include "content/cars/CarBuilder.h"
#include "content/cars/SpecialCars.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/BallCollision.h"
#include "missions/CircularStuntClimbing.h"
#include "missions/DistanceManager.h"
#include "missions/DoorTrigger.h"
#include "missions/EnemyIndication.h"
#include "missions/FlyTrigger.h"
#include "missions/FruitsContainer.h"
#include "missions/JumpCounter.h"
#include "missions/PinManager.h"
#include "missions/WarningSign.h"
#include "missions/circleStunt.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/movers/WaypointMover.h"
#include "platform/movers/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/missions/OpenWorld.h"

namespace {
// The helpers look up the car on each call and dereference it unchecked, so a test must enter the
// world and get a car from Drive before it uses Vc, Body or Wheels. Counter needs only the entered
// world.
class Stunts : public OpenWorld {
protected:
    static JumpCounter& Counter() { return *Ui().JumpCounter.get(); }
    static VehicleController& Vc() { return *Car()->controller.get(); }
    static Rigidbody& Body() { return *Vc().rigid.get(); }
    static std::vector<WheelCollider*> Wheels() {
        return Car()->gameObject()->GetComponentsInChildren<WheelCollider>(true);
    }
    // False as soon as one wheel is disabled; true for a car that has no wheels at all.
    static bool WheelsOn() {
        for (auto* w : Wheels())
            if (!w->enabled) return false;
        return true;
    }
    // Heading along `dir` at `kmh`, the gas held.
    void Launch(Vector3 at, float yaw, float kmh) {
        // The car is turned and a frame has run before the speed is set, so the speed is given to
        // a car that already faces along yaw.
        Place(Car()->transform(), at, yaw);
        ctx.Frames(1);
        Vc().SetSpeed(kmh);
        if (auto* gas = AutoDriver::FindPedal("Gas")) gas->Hold(1);
    }
    // Launch leaves the pedal held, so each path through a test that launched has to come through
    // here, early returns included.
    void LetGo() {
        if (auto* gas = AutoDriver::FindPedal("Gas")) gas->Release();
    }
};

TEST_F(Stunts, AJumpShowsItsLengthAndPaysTwoSecondsLater) {
    PrefsManager::SetCurrentGold(5);
    Enter();
    JumpCounter& counter = Counter();
    // The sums below are worked out for a reward of 10 a metre, so a changed reward stops the test
    // here instead of failing further down.
    ASSERT_EQ(counter.JumpReward, 10);
    counter.SetValues(23.4f);
    EXPECT_TRUE(Shown(counter.gameObject()));
    EXPECT_EQ(counter.JumpLengthText.get()->text, "23.4 M");
    // Only whole metres pay: 23.4 m counts as 23, times 10 makes 230, and with the 5 owned before
    // the balance becomes 235.
    EXPECT_EQ(counter.GainPointsText.get()->text, "+230");
    // The checks stand close on either side of each deadline: unpaid at 1.9 s and paid at 2.1 s,
    // then still on show at 5.9 s and gone at 6.1 s, all counted from SetValues.
    ctx.Seconds(1.9f);
    EXPECT_EQ(PrefsManager::CurrentGold(), 5);
    ctx.Seconds(0.2f);
    EXPECT_EQ(PrefsManager::CurrentGold(), 235);
    EXPECT_EQ(Ui().CoinsText.get()->text, "235");
    ctx.Seconds(3.8f);
    EXPECT_TRUE(Shown(counter.gameObject()));
    ctx.Seconds(0.2f);
    EXPECT_FALSE(Shown(counter.gameObject()));
    EXPECT_EQ(PrefsManager::CurrentGold(), 235);
}

TEST_F(Stunts, WhileHuntingAJumpShowsAndPaysNothing) {
    Enter();
    // The mission is changed before the jump is reported. The 3 s wait goes past the 2 s after
    // which a jump would otherwise have been paid.
    LM().CurrentMission = MissionType::Hunting;
    Counter().SetValues(23.4f);
    EXPECT_FALSE(Shown(Counter().gameObject()));
    ctx.Seconds(3);
    EXPECT_EQ(PrefsManager::CurrentGold(), 0);
}

// A second jump while the first is on show: both are paid, whenever the first
// one's time to take the panel down falls.
class SecondJumps : public Stunts, public ::testing::WithParamInterface<float> {};

// The gap decides what is still pending at the second jump. After 1 s the first payment is
// outstanding as well; after 4 s or more it is made, and only the panel's closing at 6 s is left.
// In each case 50 + 30 = 80 must arrive, and the panel must close for the second jump's time.
TEST_P(SecondJumps, BothJumpsArePaid) {
    Enter();
    Counter().SetValues(5.2f);  // 50
    ctx.Seconds(GetParam());
    Counter().SetValues(3.9f);  // 30
    EXPECT_EQ(Counter().JumpLengthText.get()->text, "3.9 M");
    ctx.Seconds(2.1f);
    EXPECT_EQ(PrefsManager::CurrentGold(), 80);
    ctx.Seconds(4);
    EXPECT_FALSE(Shown(Counter().gameObject()));
}

INSTANTIATE_TEST_SUITE_P(Windows, SecondJumps, ::testing::Values(1.0f, 4.0f, 5.0f, 5.9f),
                         [](const ::testing::TestParamInfo<float>& info) {
                             // Test names may not contain a decimal point, so the gap is written
                             // in tenths: 5.9 becomes After59Tenths.
                             return "After" + std::to_string(static_cast<int>(info.param * 10)) + "Tenths";
                         });

// A speed on the way into the loop and whether the stunt takes the car over at that speed.
struct LoopRow {
    float kmh;
    bool carried;
};

class LoopRows : public Stunts, public ::testing::WithParamInterface<LoopRow> {};

TEST_P(LoopRows, TheLoopTakesOnlyFastCarsRoundAndHandsThemBack) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    auto* stunt = GameObject::Find("LoopEntry")->GetComponent<circleStunt>();
    Transform* entry = stunt->transform();
    const Vector3 d = entry->forward();
    // The start is 4 m before the entry. In the 0.25 s that follow, 66 km/h covers about 4.6 m and
    // 84 km/h about 5.8 m, so the slow car reaches the entry too and is turned down for its speed,
    // not for falling short.
    Launch(entry->position() - d * 4, entry->eulerAngles().y, GetParam().kmh);
    ctx.Seconds(0.25f);
    // A WaypointMover on the car is the sign that it is being carried; it is there for the length
    // of the ride and is gone afterwards.
    auto* mover = Car()->GetComponent<WaypointMover>();
    // A car that is too slow must be left as it was: wheels and controller on, and the entry still
    // open for another try.
    if (!GetParam().carried) {
        LetGo();
        EXPECT_EQ(mover, nullptr);
        EXPECT_TRUE(WheelsOn());
        EXPECT_TRUE(Vc().enabled);
        EXPECT_TRUE(stunt->collider.get()->enabled);
        return;
    }
    ASSERT_NE(mover, nullptr);
    EXPECT_EQ(stunt->SM.get(), mover);
    EXPECT_NEAR(mover->speed, stunt->speed / 3, 0.001f);
    EXPECT_GT(stunt->speed, 70);
    // During the ride the mover alone moves the car: wheels and controller are off, and the
    // entry's collider is off as well, so it cannot trigger again. Everything switched off here is
    // checked for its return below.
    EXPECT_FALSE(WheelsOn());
    EXPECT_FALSE(Vc().enabled);
    EXPECT_FALSE(stunt->collider.get()->enabled);
    EXPECT_FALSE(Shown(stunt->second.get()));
    // Round: at some point upside down, above the loop's middle.
    float highest = 0;
    bool upsideDown = false;
    // The ride ends when the mover leaves the car. The limit on the clock keeps a ride that never
    // ends from hanging the test; the checks after the loop then fail.
    while (Car()->GetComponent<WaypointMover>() && Time::time < 60) {
        ctx.Frames(1);
        highest = std::max(highest, Car()->transform()->position().y);
        // Below -0.9 the car's up axis is within about 26 degrees of straight down, so a car
        // merely on its side does not count.
        upsideDown |= Car()->transform()->up().y < -0.9f;
    }
    LetGo();
    EXPECT_GT(highest, 14);
    EXPECT_GT(Car()->CarDamageControllerSC.get()->healthPercentage, 97) << "carried clear of the track";
    EXPECT_TRUE(upsideDown);
    EXPECT_TRUE(WheelsOn());
    EXPECT_TRUE(Vc().enabled);
    EXPECT_EQ(stunt->SM.get(), nullptr);
    // Out along the exit lane, beside the way in, going on at the speed it was carried.
    const Vector3 out = Car()->transform()->position() - entry->position();
    // The way travelled is split along the entry's axes: more than 8 m onward in the direction of
    // entry, and 4 to 6 m to its right, where the exit lane runs.
    EXPECT_GT(Vector3::Dot(out, d), 8);
    EXPECT_NEAR(Vector3::Dot(out, entry->right()), 5, 1);
    // A lower bound with a fifth taken off: for a stunt speed of 84 it is 84 / 3.6 / 3 * 0.8,
    // about 6.2 m/s along the entry's direction.
    EXPECT_GT(Vector3::Dot(Body().velocity(), d), stunt->speed / 3.6f / 3 * 0.8f);
    // The way in opens again 5 s later.
    ctx.Seconds(4.5f);
    // Checked at 4.5 s and again at 5.5 s after the release, on both sides of the 5 s mark.
    EXPECT_FALSE(stunt->collider.get()->enabled);
    ctx.Seconds(1);
    EXPECT_TRUE(stunt->collider.get()->enabled);
    EXPECT_TRUE(Shown(stunt->second.get()));
}

INSTANTIATE_TEST_SUITE_P(Speeds, LoopRows, ::testing::Values(LoopRow{66, false}, LoopRow{84, true}),
                         [](const ::testing::TestParamInfo<LoopRow>& info) {
                             return std::to_string(static_cast<int>(info.param.kmh)) + "kmh";
                         });

// Climbing turns the world's gravity onto the wall and grips the tyres; off the
// wall, or with the climber switched off or gone, gravity and grip come back.
TEST_F(Stunts, TheClimbingWallTurnsGravityAndGripAndGivesThemBack) {
    Enter();
    // Every catalogue car climbs, and on the stunt wall's layer only.
    ASSERT_FALSE(GameCars().empty());
    for (const CarModel& model : GameCars()) {
        GameObject* built = BuildCar(model);
        auto* climber = built->GetComponent<CircularStuntClimbing>();
        ASSERT_NE(climber, nullptr) << model.name;
        EXPECT_EQ(climber->stuntLayer, LayerMask::Bit(Layers::StuntWall)) << model.name;
        // Each built car is removed at once, so none is left standing in the world when the test
        // goes on to drive.
        Object::DestroyImmediate(built);
    }
    ASSERT_NE(Drive(0), nullptr);
    auto* climb = Car()->GetComponent<CircularStuntClimbing>();
    ASSERT_NE(climb, nullptr);
    EXPECT_EQ(climb->stuntLayer, LayerMask::Bit(Layers::StuntWall));
    Transform* face = GameObject::Find("WallFace")->transform();
    const Vector3 normal = face->forward();
    // Kept from before the first climb, since Physics::gravity is global and is overwritten on the
    // wall. The later checks want exactly this value back.
    const Vector3 gravity = Physics::gravity;
    // Puts the car 0.6 m off the wall's face and runs one frame, in which the climber has to find
    // the wall. Without that frame isClimbing would still tell of the place before.
    auto onTheWall = [&] {
        // Wheels to the wall, nose along it.
        const Vector3 at = face->position() + normal * 0.6f;
        Car()->transform()->SetPositionAndRotation(at, Quaternion::LookRotation(face->right(), normal));
        ctx.Frames(1);
    };
    // Reads one wheel as a sample: 20 while climbing, 1 on ordinary ground.
    auto grip = [&] { return Wheels().front()->forwardFriction.extremumValue; };

    onTheWall();
    EXPECT_TRUE(climb->isClimbing);
    // Compares length as well as direction: on the wall gravity is a vector of length one pointing
    // into the face, not the usual gravity turned round.
    EXPECT_LT(Vector3::Distance(Physics::gravity, -normal), 0.01f) << ToString(Physics::gravity);
    for (auto* w : Wheels()) {
        EXPECT_EQ(w->forwardFriction.extremumValue, 20);
        EXPECT_EQ(w->sidewaysFriction.extremumValue, 20);
    }
    // Moves the car 8 m out from the wall and takes off the height of the face, which for an
    // upright wall sets it down at ground level.
    Place(Car()->transform(), face->position() + normal * 8 - Vector3(0, face->position().y, 0));
    ctx.Frames(1);
    EXPECT_FALSE(climb->isClimbing);
    EXPECT_EQ(Physics::gravity, gravity);
    EXPECT_EQ(grip(), 1);

    onTheWall();
    // Stops here unless gravity really is turned; otherwise the check that it comes back would
    // pass with nothing to undo.
    ASSERT_TRUE(climb->isClimbing);
    climb->enabled = false;
    // No frame runs between switching off and this check, so gravity and grip must come back
    // within the switch itself, not at the climber's next update.
    EXPECT_EQ(Physics::gravity, gravity) << "switched off while climbing";
    EXPECT_EQ(grip(), 1);
    climb->enabled = true;
    onTheWall();
    ASSERT_TRUE(climb->isClimbing);
    LM().ExitCar();
    // From here on only global gravity is looked at, because the climber may have gone together
    // with its car.
    ctx.Frames(2);
    EXPECT_EQ(Physics::gravity, gravity) << "the car put away while climbing";
}

// Only walls tagged "Wall" on the stunt layer: an untagged surface there, or a
// course wall on its own layer, changes nothing.
TEST_F(Stunts, OtherSurfacesAreNotClimbed) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    auto* climb = Car()->GetComponent<CircularStuntClimbing>();
    const Vector3 gravity = Physics::gravity;
    // Each row meets one of the two conditions and breaks the other: the right layer without the
    // tag, then the right tag on another layer.
    struct {
        const char* id;
        int layer;
        const char* tag;
    } rows[] = {{"untagged stunt surface", Layers::StuntWall, Tags::Untagged},
                {"course wall", Layers::Default, Tags::Wall}};
    for (const auto& row : rows) {
        auto* wall = ctx.Create(row.id);
        wall->layer = row.layer;
        wall->tag = row.tag;
        wall->transform()->SetPosition(Vector3(60, 5, 200));
        wall->AddComponent<BoxCollider>()->size = Vector3(20, 10, 0.4f);
        // The wall is 0.4 m thick around z = 200, so its near side is at 199.8 and the car at
        // 199.2 is 0.6 m away with its wheels towards it. That is the distance at which the real
        // wall is climbed, so only layer and tag can make the difference.
        Car()->transform()->SetPositionAndRotation(
            Vector3(60, 5, 199.2f), Quaternion::LookRotation(Vector3::right(), Vector3::back()));
        ctx.Frames(1);
        EXPECT_FALSE(climb->isClimbing) << row.id;
        EXPECT_EQ(Physics::gravity, gravity) << row.id;
        // The next row builds its wall in the same place, so this one has to be gone first.
        Object::DestroyImmediate(wall);
    }
}

// The slow-down zone brakes a car to a stop over 3 s and gives it back; the
// launch zone flies it on; each acts once.
TEST_F(Stunts, TheSlowDownZoneStopsTheCarAndGivesItBackOnce) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    auto* zone = GameObject::Find("SlowdownZone");
    auto* trigger = zone->GetComponent<FlyTrigger>();
    // One component serves both kinds of zone, so the test first makes sure it has hold of the
    // braking kind.
    ASSERT_FALSE(trigger->IsFly());
    const float mass = Body().mass;
    // Turned on by hand so that finding it off after the trigger shows the zone's doing, whatever
    // the camera had before.
    GamePlayManager::Instance.get()->CarCameraMove.get()->isFollowPitch = true;
    Vc().SetSpeed(60);
    // The trigger is called directly instead of being driven into, so the 3 s of braking start at
    // a known moment and from exactly 60.
    trigger->OnTriggerEnter(*Car()->GetComponent<BoxCollider>());
    EXPECT_EQ(Body().mass, mass / 2);
    EXPECT_EQ(Body().angularDrag, 0.5f);
    EXPECT_FALSE(Vc().canControl);
    EXPECT_FALSE(GamePlayManager::Instance.get()->CarCameraMove.get()->isFollowPitch);
    ctx.Seconds(1.5f);
    // Braking is even over the 3 s: half the time takes off half the speed, 60 to 30, and at 3.1 s
    // the car stands.
    EXPECT_NEAR(Vc().speed, 30, 3);
    ctx.Seconds(1.6f);
    EXPECT_NEAR(Vc().speed, 0, 0.5f);
    EXPECT_EQ(Body().mass, mass) << "its own weight again";
    EXPECT_TRUE(Vc().canControl) << "and the driver's";

    // A second car in the used zone: untouched.
    GameObject* other =
        Instantiate(Resources::Load("PlayerCars/Car2"), zone->transform()->position() + Vector3(0, 0.5f, 8),
                    Quaternion::identity());
    ctx.Frames(2);
    auto* vc = other->GetComponent<VehicleController>();
    const float otherMass = vc->rigid.get()->mass;
    trigger->OnTriggerEnter(*other->GetComponent<BoxCollider>());
    // A zone that acted again would have halved this car's mass and taken its controls, as it did
    // with the first.
    EXPECT_EQ(vc->rigid.get()->mass, otherMass);
    EXPECT_TRUE(vc->canControl);
}

TEST_F(Stunts, TheLaunchZoneFliesTheCarOnOnce) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    auto* trigger = GameObject::Find("LaunchZone")->GetComponent<FlyTrigger>();
    ASSERT_TRUE(trigger->IsFly());
    const float mass = Body().mass;
    Body().SetVelocity(Vector3(0, 1, 20));
    trigger->OnTriggerEnter(*Car()->GetComponent<BoxCollider>());
    // The launch multiplies the whole velocity by 1.4, upward part included: 1 becomes 1.4 and 20
    // becomes 28.
    EXPECT_LT(Vector3::Distance(Body().velocity(), Vector3(0, 1.4f, 28)), 0.01f);
    EXPECT_EQ(Body().drag, 0);
    EXPECT_EQ(Body().mass, mass);
    EXPECT_TRUE(Vc().canControl);
    // The speed is set back to a plain 20 before the second touch; another launch would show as
    // 28.
    Body().SetVelocity(Vector3(0, 0, 20));
    trigger->OnTriggerEnter(*Car()->GetComponent<BoxCollider>());
    EXPECT_LT(Vector3::Distance(Body().velocity(), Vector3(0, 0, 20)), 0.01f) << "once only";
}

TEST_F(Stunts, AKnockedPinComesBackAfterFifteenSecondsAndFallsAgain) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    auto* pin = GameObject::Find("PinManager")->GetComponent<PinManager>();
    auto* box = pin->GetComponent<BoxCollider>();
    Collider& carBody = *Car()->GetComponent<BoxCollider>();
    // The second round proves that the first left the pin ready for use again: collider on,
    // standing pin shown, and a new fallen pin made at the next knock.
    for (int round = 0; round < 2; ++round) {
        pin->OnTriggerEnter(carBody);
        // The car's other colliders in the same step knock nothing more.
        pin->OnTriggerEnter(*Car()->transform()->Find("Cabin")->gameObject()->GetComponent<BoxCollider>());
        EXPECT_FALSE(Shown(pin->FakePin.get())) << round;
        // Held by reference: once destroyed the fallen pin is gone, not dangling.
        Ref<GameObject> fallen = pin->RigidPin;
        GameObject* live = fallen.get();
        ASSERT_NE(live, nullptr) << round;
        // The falling copy has to start where the standing pin was, so the swap does not show as a
        // jump.
        EXPECT_LT(
            Vector3::Distance(live->transform()->position(), pin->FakePin.get()->transform()->position()),
            0.01f);
        EXPECT_NE(live->GetComponent<Rigidbody>(), nullptr);
        // With its collider off the pin cannot be knocked while it is down; it is on again by the
        // frame after the standing pin returns.
        EXPECT_FALSE(box->enabled);
        ctx.Seconds(14.9f);
        EXPECT_FALSE(Shown(pin->FakePin.get())) << round;
        ctx.Seconds(0.2f);
        EXPECT_TRUE(Shown(pin->FakePin.get())) << round;
        EXPECT_EQ(pin->RigidPin.get(), nullptr);
        ctx.Frames(1);
        // Destruction may be finished or only scheduled at this point and both are accepted. The
        // null test comes first so that destroyPending is not called on an object that has gone.
        EXPECT_TRUE(!fallen.get() || fallen.get()->destroyPending()) << "the fallen pin goes";
        EXPECT_TRUE(box->enabled);
    }
}

// A ball rolls off along the car's heading the first time a car touches it; a
// wall or a second knock does nothing.
TEST_F(Stunts, ABallRollsOffOnce) {
    Enter();
    ASSERT_NE(Drive(0), nullptr);
    auto* ballGo = GameObject::Find("Ball");
    auto* rb = ballGo->GetComponent<Rigidbody>();
    Collider& ball = *ballGo->GetComponent<SphereCollider>();
    auto* post = GameObject::Find("Post")->GetComponent<BoxCollider>();
    // Contacts are injected by hand with zero vectors, so whatever speed the ball gains comes from
    // its own reaction to the touch and not from a real impact.
    Physics::InjectCollision(ball, *post, Vector3::zero(), ballGo->transform()->position(), Vector3::up(),
                             Vector3::zero());
    EXPECT_EQ(rb->drag, 4) << "a post is no car";
    // At 90 degrees the car heads along x, so the push has to appear in the ball's x velocity.
    Car()->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    Physics::InjectCollision(ball, *Car()->GetComponent<BoxCollider>(), Vector3::zero(),
                             ballGo->transform()->position(), Vector3::up(), Vector3::zero());
    EXPECT_EQ(rb->drag, 0);
    ctx.Frames(1);
    const Vector3 v = rb->velocity();
    // The push acts as an impulse of 20, so the speed gained is 20 divided by the mass: a ball of
    // mass 10 would leave at 2 m/s.
    EXPECT_NEAR(v.x, 20 / rb->mass, 0.15f) << ToString(v);
    // Turned to head along z, an axis the first push did not use, so a second push would stand out
    // there.
    Car()->transform()->SetRotation(Quaternion::Euler(0, 0, 0));
    Physics::InjectCollision(ball, *Car()->GetComponent<BoxCollider>(), Vector3::zero(),
                             ballGo->transform()->position(), Vector3::up(), Vector3::zero());
    ctx.Frames(1);
    EXPECT_NEAR(rb->velocity().z, v.z, 0.15f) << "once only";
}

TEST_F(Stunts, WarningSignsFaceThePlayerOnFootAndInTheCar) {
    Enter();
    auto* sign = GameObject::Find("WarningSign")->GetComponent<WarningSign>();
    // On foot the sign's target is the walker. No one sets it again in the test, so the later
    // check in the car shows that the sign changes over by itself.
    ASSERT_EQ(sign->player.get(), Walker()->transform());
    ctx.Frames(1);
    Vector3 to = (Walker()->transform()->position() - sign->transform()->position()).normalized();
    // Both vectors have length one, so a dot product above 0.999 means the sign is turned to
    // within about 2.6 degrees of the player.
    EXPECT_GT(Vector3::Dot(sign->transform()->forward(), to), 0.999f);
    ASSERT_NE(Drive(0), nullptr);
    Place(Car()->transform(), Vector3(200, 0, 60));
    ctx.Frames(1);
    to = (Car()->transform()->position() - sign->transform()->position()).normalized();
    EXPECT_GT(Vector3::Dot(sign->transform()->forward(), to), 0.999f);
    // The window leaves out a board whose top is out of the eye's sight: its own post must not hide it.
    const int occluders = LayerMask::Bit(Layers::Default) | LayerMask::Bit(Layers::WallBricks);
    for (auto* canvas : sign->gameObject()->GetComponentsInChildren<Canvas>()) {
        const Vector3 top = canvas->transform()->position();
        // Eyes at three heights, 12 m in front of the board. Adding height - top.y turns the
        // board's own height into the eye's: with the board at 4 m, an eye at 1.5 m lies 2.5 m
        // lower.
        for (float height : {1.5f, 3.0f, 6.0f})
            EXPECT_FALSE(Physics::BlockedAsItStands(
                top + sign->transform()->forward() * 12 + Vector3(0, height - top.y, 0), top, occluders))
                << "seen from " << height << " m up";
    }
}

class Crates : public OpenWorld {};

// One fruit group of the crate, at random, flies off along the car's heading,
// piece by piece; the group's own object goes 4 s later.
TEST_F(Crates, ScatteredFruitFliesAlongTheCar) {
    Enter();
    auto* crate = ctx.Create("Crate")->AddComponent<FruitsContainer>();
    // The pieces are remembered here because scattering takes them out of their group, after which
    // they can no longer be reached through it.
    std::vector<std::vector<GameObject*>> pieces(2);
    for (int g = 0; g < 2; ++g) {
        auto* group = ctx.Create("Fruits" + std::to_string(g), crate->transform());
        // Both groups start hidden, so the one that is active after the scatter is the one that
        // was picked.
        group->SetActive(false);
        for (int p = 0; p < 3; ++p) {
            auto* piece = ctx.Create("Fruit", group->transform());
            // The groups lie 40 m apart and the pieces 1 m apart with a radius of 0.2, so none
            // touch and the speed read later is that of the scatter alone.
            piece->transform()->SetPosition(Vector3(40.0f * g + p, 1, 300));
            piece->AddComponent<SphereCollider>()->radius = 0.2f;
            piece->AddComponent<Rigidbody>()->mass = 10;
            pieces[static_cast<size_t>(g)].push_back(piece);
        }
        crate->Fruitsparent.push_back(group);
    }
    // Without a car nothing flies, quietly.
    crate->scatterFruits();
    for (auto& g : crate->Fruitsparent) EXPECT_FALSE(g.get()->activeSelf());
    ASSERT_NE(Drive(0), nullptr);
    Car()->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    crate->scatterFruits();
    // The pick is random, so the test finds out which group it was and requires that it was
    // exactly one.
    int shown = -1, count = 0;
    for (int g = 0; g < 2; ++g)
        if (crate->Fruitsparent[static_cast<size_t>(g)].get()->activeSelf()) {
            shown = g;
            ++count;
        }
    ASSERT_EQ(count, 1);
    GameObject* group = crate->Fruitsparent[static_cast<size_t>(shown)].get();
    // The group has left the crate and its pieces have left the group, so removing the group later
    // takes no fruit with it.
    EXPECT_EQ(group->transform()->parent(), nullptr);
    EXPECT_EQ(group->transform()->childCount(), 0);
    ctx.Frames(1);
    for (GameObject* piece : pieces[static_cast<size_t>(shown)]) {
        EXPECT_EQ(piece->transform()->parent(), nullptr);
        // The car was turned by 90 degrees, so its heading, and with it the fruit's 75 m/s, lies
        // along x.
        EXPECT_NEAR(piece->GetComponent<Rigidbody>()->velocity().x, 75, 1);
    }
    ctx.Seconds(3.8f);
    // Still there just before the 4 s are up and gone just after; the crate's own reference then
    // reads as null.
    EXPECT_NE(crate->Fruitsparent[static_cast<size_t>(shown)].get(), nullptr);
    ctx.Seconds(0.4f);
    EXPECT_EQ(crate->Fruitsparent[static_cast<size_t>(shown)].get(), nullptr);
    // The fruit outlives the group it came from.
    EXPECT_NE(pieces[static_cast<size_t>(shown)].front()->transform(), nullptr);
}

TEST_F(Crates, AnEmptyCrateSaysSo) {
    Enter();
    // A car is present here, so the warning can only be about the missing groups and not about a
    // missing car.
    ASSERT_NE(Drive(0), nullptr);
    ctx.Create("Crate")->AddComponent<FruitsContainer>()->scatterFruits();
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "no fruit groups"));
}

class ReadOuts : public EngineTest {};

TEST_F(ReadOuts, TheEnemyBarAndTheDistanceColours) {
    auto* go = ctx.Create("Hud");
    auto* enemy = go->AddComponent<EnemyIndication>();
    auto* distance = go->AddComponent<DistanceManager>();
    // Both instances are set as soon as the components are added; no frame has run yet.
    EXPECT_EQ(EnemyIndication::instance.get(), enemy);
    EXPECT_EQ(DistanceManager::Instance.get(), distance);
    auto* life = ctx.Create("Life", go->transform())->AddComponent<Image>();
    enemy->Life = life;
    // SetLifeValue fills the bar with what is left, 1 - value, while SetHealth fills it with the
    // value itself: 0.25 gives 0.75 and then 0.25. The other rows check both ends, empty and full.
    struct {
        float value, lifeFill, healthFill;
    } rows[] = {{0.25f, 0.75f, 0.25f}, {1, 0, 1}, {0, 1, 0}};
    for (const auto& row : rows) {
        enemy->SetLifeValue(row.value);
        EXPECT_FLOAT_EQ(life->fillAmount, row.lifeFill);
        enemy->SetHealth(row.value);
        EXPECT_FLOAT_EQ(life->fillAmount, row.healthFill);
    }
    // The texts that exist take the colour; a missing one is skipped.
    auto* on = ctx.Create("On", go->transform())->AddComponent<Text>();
    distance->OnscreenText = on;
    distance->SetColors(Color(1, 0, 0));
    EXPECT_EQ(on->color, Color(1, 0, 0));
}
}  // namespace

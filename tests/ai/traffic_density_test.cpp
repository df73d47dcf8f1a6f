// The traffic budget by device memory, pedestrian groups and mission objects
// switched by the player's distance, and parking a traffic car.
#include <string>
#include <vector>

#include "ai/PedestrianSpawner2.h"
#include "ai/TrafficBay.h"
#include "ai/TrafficCarComponents.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/TrafficWheel.h"
#include "tests/support/TestContext.h"

namespace {
using TrafficDensity = EngineTest;

// Checks how device memory sets the traffic budget, how distance switches pedestrian groups and
// mission objects, and how a traffic car is parked and returned. The spawner tests build an
// inactive world, fill its lists and only then activate the root, which starts the check cycle.
// The parking tests build one car on a lane and a spot beside it, then step through the timed
// wait. The last test leaves the choice of car to a bay.
struct Spawner {
    PedestrianSpawner2* spawner;
    TrafficSpawner* traffic;
    GameObject* player;
};

// The spawner switched off until its groups and missions are in place, as a scene builds it.
Spawner MakeSpawner(TestContext& ctx) {
    auto* root = ctx.Create("World");
    // Children of an inactive root do not start, so the spawner sees its lists complete when the
    // test activates the root.
    root->SetActive(false);
    auto* traffic = ctx.Create("Traffic", root->transform())->AddComponent<TrafficSpawner>();
    // Matches neither of the budgets tested, 4 and 6, so finding one of those proves that the
    // spawner wrote it.
    traffic->amount = 9;
    auto* spawner = ctx.Create("Spawner", root->transform())->AddComponent<PedestrianSpawner2>();
    spawner->trafficSpawner = traffic;
    spawner->player = ctx.Create("Player");
    return {spawner, traffic, spawner->player.get()};
}

// Places the group on the x axis. With the player at the origin, the x value is also the distance
// between them.
GameObject* Group(TestContext& ctx, Spawner& s, float distance, bool on) {
    auto* g = ctx.Create("Group");
    g->transform()->SetPosition({distance, 0, 0});
    g->SetActive(on);
    s.spawner->pedestrains.push_back(g);
    return g;
}

TEST_F(TrafficDensity, DeviceMemorySetsTheBudgetAndWhetherGroupsAreSwitched) {
    // The budget changes exactly at 3584 MB: 3583 still gives 4 cars and no checks, while 3584
    // gives 6 cars and a radius of 75.
    const struct {
        int memoryMB;
        int budget;
        bool checks;
        float radius;
    } rows[] = {{3072, 4, false, 0}, {3583, 4, false, 0}, {3584, 6, true, 75}, {8192, 6, true, 75}};
    for (const auto& row : rows) {
        TestContext fresh;
        // Must be set before the root is activated, since the spawner picks its budget when it
        // starts.
        SystemInfo::systemMemorySize = row.memoryMB;
        Spawner s = MakeSpawner(fresh);
        // Both groups begin in the state a check would correct: the near one off, the far one on.
        // One pass flips both, and no pass leaves both alone.
        GameObject* nearOff = Group(fresh, s, 10, false);
        GameObject* farOn = Group(fresh, s, 300, true);
        s.spawner->transform()->parent()->gameObject()->SetActive(true);
        fresh.Seconds(2);
        EXPECT_EQ(PedestrianSpawner2::instance.get(), s.spawner) << row.memoryMB;
        EXPECT_EQ(s.traffic->amount, row.budget) << row.memoryMB;
        EXPECT_EQ(s.spawner->enabled, row.checks) << row.memoryMB;
        EXPECT_FLOAT_EQ(s.spawner->_PathSpawnDist, row.radius) << row.memoryMB;
        // Without the checks every group keeps the state the scene gave it.
        EXPECT_EQ(nearOff->activeSelf(), row.checks) << row.memoryMB;
        EXPECT_EQ(farOn->activeSelf(), !row.checks) << row.memoryMB;
    }
}

TEST_F(TrafficDensity, GroupsInsideTheRadiusGoOnOutsideGoOffAndOnItStayAsTheyAre) {
    // The two rows at exactly 75 start in opposite states and keep them, which shows that both
    // comparisons are strict.
    const struct {
        float distance;
        bool startsOn;
        bool endsOn;
    } rows[] = {{74.9f, false, true}, {75, false, false}, {75, true, true}, {75.1f, true, false}};
    Spawner s = MakeSpawner(ctx);
    std::vector<GameObject*> groups;
    for (const auto& row : rows) groups.push_back(Group(ctx, s, row.distance, row.startsOn));
    s.spawner->transform()->parent()->gameObject()->SetActive(true);
    ctx.Frames(2);
    for (size_t i = 0; i < groups.size(); ++i)
        EXPECT_EQ(groups[i]->activeSelf(), rows[i].endsOn) << rows[i].distance << " m";
    // The player walks up to them; the next check switches the far ones on.
    s.player->transform()->SetPosition({40, 0, 0});
    // From x = 40 the farthest group is 75.1 - 40 = 35.1 away. The wait exceeds the half second
    // between checks, so one is sure to have run.
    ctx.Seconds(0.6f);
    for (GameObject* g : groups) EXPECT_TRUE(g->activeSelf());
}

TEST_F(TrafficDensity, MissionObjectsFollowHalfACheckLaterAndEmptyEntriesAreSkipped) {
    Spawner s = MakeSpawner(ctx);
    GameObject* group = Group(ctx, s, 200, true);
    auto* nearMission = ctx.Create("Near");
    nearMission->transform()->SetPosition({20, 0, 0});
    nearMission->SetActive(false);
    auto* onEdge = ctx.Create("OnTheRadius");
    onEdge->transform()->SetPosition({75, 0, 0});
    // The empty entry sits between two real ones, so the last object changing state shows that the
    // loop carried on past it.
    s.spawner->missions = {nearMission, Ref<GameObject>(), onEdge};
    s.spawner->transform()->parent()->gameObject()->SetActive(true);
    ctx.Frames(2);
    // Two frames in, only the group half of the cycle has run; the mission objects still have the
    // state they were given.
    EXPECT_FALSE(group->activeSelf()) << "groups first";
    EXPECT_FALSE(nearMission->activeSelf()) << "missions wait half a second";
    EXPECT_TRUE(onEdge->activeSelf());
    ctx.Seconds(0.5f);
    EXPECT_TRUE(nearMission->activeSelf());
    // Differs from the groups, which keep their state at exactly 75: for a mission object the
    // radius itself already counts as outside.
    EXPECT_FALSE(onEdge->activeSelf()) << "a mission object exactly on the radius goes off";
}

TEST_F(TrafficDensity, BeginningACycleStopsTheOneRunning) {
    Spawner s = MakeSpawner(ctx);
    GameObject* group = Group(ctx, s, 10, true);
    s.spawner->transform()->parent()->gameObject()->SetActive(true);
    ctx.Frames(2);
    // Activation has already started one cycle. Without a stop, these two calls would leave three
    // routines running side by side.
    s.spawner->BeginCheckCycle();
    s.spawner->BeginCheckCycle();
    EXPECT_EQ(Engine::Get().routineCount(), 1u);
    s.player->transform()->SetPosition({500, 0, 0});
    // Moving the player away shows that the one remaining cycle still does its checks and was not
    // merely left registered.
    ctx.Seconds(0.6f);
    EXPECT_FALSE(group->activeSelf());
}

// Sets up a driving car, the ground below it and a bay off its lane. CarSetParent starts the wait
// that ends in parking, and CarSetBack undoes it; the tests tell the two states apart by the AI
// flag and the body's constraints.
class ParkingTraffic : public EngineTest {
protected:
    TrafficCar* car = nullptr;
    TrafficCarComponents* parts = nullptr;
    Rigidbody* body = nullptr;
    Transform* spot = nullptr;
    std::vector<TrafficWheel*> wheels;

    void SetUp() override {
        // A slab 1 thick centred on the origin has its top at y = 0.5, the height used for the
        // lane and the bay as well.
        ctx.Create("Ground")->AddComponent<BoxCollider>()->size = Vector3(400, 1, 400);
        auto* go = ctx.Create("TrafficCar");
        body = go->AddComponent<Rigidbody>();
        // The constraints of a driving car, and the value that CarSetBack has to restore.
        body->constraints = RigidbodyConstraints::FreezeAll;
        auto* box = go->AddComponent<BoxCollider>();
        box->center = Vector3(0, 1.25f, 0);
        // With its centre at 1.25 and a height of 1.4, the box's underside is 0.55 above the car's
        // origin. A car put at the bay's height therefore starts clear of the ground and drops
        // once it may move vertically.
        box->size = Vector3(1.8f, 1.4f, 4.2f);
        car = go->AddComponent<TrafficCar>();
        car->SetLane(std::make_shared<TrafficLane>(TrafficLane{{{0, 0.5f, -100}, {0, 0.5f, 100}}, false}), 0,
                     10);
        parts = go->AddComponent<TrafficCarComponents>();
        for (int i = 0; i < 4; ++i) {
            auto* w = ctx.Create("Wheel", go->transform())->AddComponent<TrafficWheel>();
            wheels.push_back(w);
            parts->simpleCarWheels.push_back(w);
        }
        wheels.clear();
        spot = ctx.Create("Bay")->transform();
        // Away from the lane and turned by 90 degrees, so that both the position and the rotation
        // have to change for the car to match it.
        spot->SetPositionAndRotation({20, 0.5f, 5}, Quaternion::Euler(0, 90, 0));
        ctx.Frames(1);
    }
    // Compares the constraints for equality: x and z are frozen and nothing else is, which leaves
    // the car free to sink onto the ground.
    bool Parked() const {
        return !car->aiEnabled && body->constraints == (RigidbodyConstraints::FreezePositionX |
                                                        RigidbodyConstraints::FreezePositionZ);
    }
};

TEST_F(ParkingTraffic, ParksAfterThreeAndAThirdRealSecondsEvenWhilePausedAndSwitchedOff) {
    // Stops game time, so a wait measured in it would never end; only one measured in real time
    // can finish below.
    ctx.SetTimeScale(0);
    parts->CarSetParent(spot);
    // The traffic puts the car away meanwhile: the wait goes on.
    car->gameObject()->SetActive(false);
    // 3.3 s falls just short of three and a third seconds, and the further 0.05 s goes past it.
    ctx.Seconds(3.3f);
    EXPECT_FALSE(Parked());
    EXPECT_FALSE(car->gameObject()->activeSelf());
    ctx.Seconds(0.05f);
    ASSERT_TRUE(Parked());
    // Parking switches the car on again, although it was put away during the wait.
    EXPECT_TRUE(car->gameObject()->activeSelf());
    EXPECT_LT(Vector3::Distance(car->transform()->position(), spot->position()), 1e-4f);
    EXPECT_LT(Quaternion::Angle(car->transform()->rotation(), spot->rotation()), 0.01f);
    for (auto* w : wheels) EXPECT_FALSE(w->enabled);
    // It stands where it was put, settling onto the ground.
    ctx.SetTimeScale(1);
    // Gives the car time to settle. Only x and z are compared afterwards, because its height is
    // expected to change.
    ctx.Seconds(2);
    const Vector3 at = car->transform()->position();
    EXPECT_NEAR(at.x, spot->position().x, 1e-3f);
    EXPECT_NEAR(at.z, spot->position().z, 1e-3f);

    // Handing the car back puts it away and returns the AI and the constraints to their driving
    // values, ready for the traffic to use it again.
    parts->CarSetBack();
    EXPECT_FALSE(car->gameObject()->activeSelf());
    EXPECT_TRUE(car->aiEnabled);
    EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll);
    for (auto* w : wheels) EXPECT_TRUE(w->enabled);
}

TEST_F(ParkingTraffic, AParkTouchesNothingOnceTheCarOrItsSpotIsGone) {
    const char* rows[] = {"spot destroyed", "car destroyed", "scene changed", "handed back first"};
    for (const char* row : rows) {
        TestContext fresh;
        // Runs again for each row, so that a car destroyed or handed back in one case is not
        // carried into the next.
        SetUp();
        // The Ref shows after the wait whether the car still exists; the plain pointer cannot
        // tell.
        Ref<TrafficCar> ref = car;
        parts->CarSetParent(spot);
        // One second in, the wait is still running, so each event below interrupts it before the
        // car has moved.
        fresh.Seconds(1);
        const std::string what = row;
        if (what == "spot destroyed") Object::Destroy(spot->gameObject());
        if (what == "car destroyed") Object::Destroy(car->gameObject());
        if (what == "handed back first") parts->CarSetBack();
        if (what == "scene changed") {
            SceneManager::Register("Elsewhere", 50, [] {});
            SceneManager::LoadSceneAsync("Elsewhere");
        }
        // Brings the total to 5 s, well past the moment when an undisturbed park would have
        // happened.
        fresh.Seconds(4);
        if (auto* still = ref.get()) {
            // A car that survived must still be in its driving state. Parking would have cleared
            // this flag and loosened the constraints.
            EXPECT_TRUE(still->aiEnabled) << row;
            EXPECT_EQ(body->constraints, RigidbodyConstraints::FreezeAll) << row;
        } else {
            // Losing the car is acceptable in the other cases, but handing it back must not
            // destroy it.
            EXPECT_NE(what, "handed back first");
        }
    }
}

TEST_F(ParkingTraffic, ABayCallsInTheNearestDrivingCarAndSendsItBack) {
    auto* traffic = ctx.Create("Traffic")->AddComponent<TrafficSpawner>();
    traffic->lanes = {TrafficLane{{{-300, 0, 0}, {300, 0, 0}}, false}};
    traffic->amount = 3;
    traffic->target = ctx.Create("Player")->transform();
    traffic->carTemplates.clear();
    ctx.Frames(2);
    // The bay works with TrafficCarComponents, so the cars need one before ParkNearest. It is
    // added after the two frames because the traffic has no active cars until it has run.
    for (TrafficCar* c : traffic->activeCars()) c->gameObject()->AddComponent<TrafficCarComponents>();
    auto* bay = ctx.Create("Bay")->AddComponent<TrafficBay>();
    bay->trafficSpawner = traffic;
    bay->bay = spot;
    // Wider than the whole 600-unit lane, so distance never rules a car out and the nearest one
    // has to win.
    bay->searchRadius = 1000;
    bay->parkedSeconds = 10;
    bay->ParkNearest();
    TrafficCarComponents* called = bay->car();
    ASSERT_NE(called, nullptr);
    // Compares the chosen car with each active one, itself included; the small tolerance absorbs
    // rounding.
    for (TrafficCar* c : traffic->activeCars())
        EXPECT_GE(Vector3::Distance(c->transform()->position(), spot->position()),
                  Vector3::Distance(called->transform()->position(), spot->position()) - 1e-3f);
    // A second call while a car is on its way or parked must leave the first choice in place.
    bay->ParkNearest();
    EXPECT_EQ(bay->car(), called) << "one car at a time";
    // Just past the three and a third seconds of the parking wait.
    ctx.Seconds(3.5f);
    EXPECT_FALSE(called->GetComponent<TrafficCar>()->aiEnabled);
    EXPECT_LT(Vector3::Distance(called->transform()->position(), spot->position()), 1e-3f);
    // 3.5 + 7 = 10.5 s since the call. The car is back by then, so the 10 s run from the call and
    // not from its arrival in the bay.
    ctx.Seconds(7);
    EXPECT_TRUE(called->GetComponent<TrafficCar>()->aiEnabled) << "handed back after its time";
    EXPECT_EQ(bay->car(), nullptr);
}
}  // namespace

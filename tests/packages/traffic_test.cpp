// Road traffic: the car budget round a moving target, spawning out of sight,
// putting cars away and reusing them, and the switches the game uses.
#include <set>
#include <vector>

#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficSpawner.h"
#include "platform/traffic/TrafficWheel.h"
#include "tests/support/TestContext.h"

namespace {
using TrafficTest = EngineTest;

// A long two-way road along x.
std::vector<TrafficLane> Road() {
    // The order of the points sets the driving direction, which is why the west lane is filled
    // from high x to low.
    TrafficLane east, west;
    for (float x = -2000; x <= 2000; x += 100) east.points.push_back({x, 0, -3});
    for (float x = 2000; x >= -2000; x -= 100) west.points.push_back({x, 0, 3});
    return {east, west};
}

// Plain pointers to objects that live in the context. Whoever destroys those objects must not use
// the struct afterwards.
struct World {
    Transform* player;
    TrafficSpawner* spawner;
};

// Only sets the scene: the player stands still unless a test moves it, and cars appear once a
// frame has run.
World MakeWorld(TestContext& ctx, int amount) {
    Transform* player = ctx.Create("player")->transform();
    auto* spawner = ctx.Create("TrafficSystem")->AddComponent<TrafficSpawner>();
    spawner->target = player;
    spawner->amount = amount;
    spawner->lanes = Road();
    return {player, spawner};
}

TEST_F(TrafficTest, KeepsWithinItsBudgetRoundAMovingTargetAndSpawnsOutOfReach) {
    World w = MakeWorld(ctx, 6);
    TrafficSpawner& s = *w.spawner;
    // Holds the cars active in the previous frame. A car missing from it has just been spawned, or
    // brought back from the pool, and both must obey the minimum distance.
    std::set<TrafficCar*> seen;
    int framesFull = 0;
    // 40 s at 60 frames a second. At 30 m/s the player covers about 1200 m, from x = -1200 to just
    // short of 0, which keeps it far from both ends of the road.
    const int frames = 60 * 40;
    for (int f = 0; f < frames; ++f) {
        // The player drives east at 30 m/s.
        w.player->SetPosition({-1200 + 30.0f * f / 60.0f, 0, 0});
        ctx.Frames(1);
        auto cars = s.activeCars();
        ASSERT_LE(static_cast<int>(cars.size()), s.amount) << "frame " << f;
        if (static_cast<int>(cars.size()) == s.amount) ++framesFull;
        std::set<TrafficCar*> now(cars.begin(), cars.end());
        for (TrafficCar* c : cars) {
            float d = Vector3::Distance(c->transform()->position(), w.player->position());
            // Cars drift between checks: up to (30 + 10) m/s for a quarter second.
            EXPECT_LE(d, s.despawnRadius + 10.5f) << "frame " << f;
            if (!seen.count(c)) {
                EXPECT_GE(d, s.minSpawnDistance - 1.0f) << "spawned too near, frame " << f;
            }
        }
        // Replaced rather than added to, so a car that was put away and comes back counts as new
        // again.
        seen = now;
    }
    // The budget may fall short briefly while cars are exchanged, but it must be full in more than
    // 2160 of the 2400 frames.
    EXPECT_GT(framesFull, frames * 9 / 10);
    // Cars put away are used again rather than made anew.
    EXPECT_LE(s.pooledCount(), s.amount + 2);
    // The parent holds active and put-away cars alike, so its child count shows how many were kept
    // in all: at most 8 for a budget of 6, over the whole drive.
    EXPECT_LE(static_cast<int>(s.trafficParent.get()->transform()->childCount()), s.amount + 2);
}

TEST_F(TrafficTest, CarsDriveDownTheirLaneAndSpinTheirWheels) {
    World w = MakeWorld(ctx, 4);
    ctx.Frames(1);
    auto cars = w.spawner->activeCars();
    ASSERT_EQ(cars.size(), 4u);
    TrafficCar* car = cars[0];
    GameObject* wheel = ctx.Create("wheel", car->transform());
    // The wheel is attached to a car that is already driving, and must still be picked up and
    // turned.
    wheel->AddComponent<TrafficWheel>()->radius = 0.5f;
    Vector3 before = car->transform()->position();
    ctx.Seconds(1);
    Vector3 after = car->transform()->position();
    EXPECT_NEAR(Vector3::Distance(before, after), car->speed, 0.3f);
    EXPECT_FLOAT_EQ(after.z, before.z);  // stays in its lane
    // Driving east on the z = -3 lane, west on z = 3.
    EXPECT_EQ(after.x > before.x, before.z < 0);
    EXPECT_NE(wheel->transform()->localRotation(), Quaternion::identity());

    Quaternion spun = wheel->transform()->localRotation();
    // Switches off the wheels alone; the car itself is halted only by the Disable call further
    // down.
    car->wheelsEnabled = false;
    ctx.Seconds(0.5f);
    EXPECT_EQ(wheel->transform()->localRotation(), spun);
    car->Disable();
    Vector3 stopped = car->transform()->position();
    ctx.Seconds(1);
    EXPECT_EQ(car->transform()->position(), stopped);
}

// A car with its AI off belongs to the game: the spawner must neither put it away nor count it.
// Hiding the parent object freezes the rest of the traffic.
TEST_F(TrafficTest, HiddenTrafficStandsStillAndTakenCarsAreLeftAlone) {
    World w = MakeWorld(ctx, 4);
    ctx.Frames(1);
    TrafficCar* parked = w.spawner->activeCars()[0];
    // The game takes a car: driving off, parked somewhere far away.
    parked->aiEnabled = false;
    parked->transform()->SetPosition({5000, 0, 5000});
    ctx.Seconds(1);
    EXPECT_TRUE(parked->gameObject()->activeSelf());
    EXPECT_EQ(parked->transform()->position(), Vector3(5000, 0, 5000));
    EXPECT_EQ(w.spawner->activeCount(), 4);  // the budget is filled without it

    GameObject* parent = w.spawner->trafficParent.get();
    parent->SetActive(false);
    std::vector<Vector3> at;
    for (TrafficCar* c : w.spawner->activeCars()) at.push_back(c->transform()->position());
    // The player jumps 800 m while traffic is hidden. The active cars must stay the same ones in
    // the same places, and only after the parent is shown again may they be exchanged for cars
    // near the new position.
    w.player->SetPosition({800, 0, 0});
    ctx.Seconds(2);
    std::vector<Vector3> still;
    for (TrafficCar* c : w.spawner->activeCars()) still.push_back(c->transform()->position());
    EXPECT_EQ(at, still);
    parent->SetActive(true);
    ctx.Seconds(1);
    for (TrafficCar* c : w.spawner->activeCars())
        EXPECT_LE(Vector3::Distance(c->transform()->position(), w.player->position()),
                  w.spawner->despawnRadius + 10);

    // Handed back: off, driving on; the spawner uses it again.
    parked->gameObject()->SetActive(false);
    // A taken car returns to the spawner only when it is both inactive and has its AI on again.
    parked->aiEnabled = true;
    // Going from 4 to 5 makes room for one more car, so the parked one can come back without
    // another being put away.
    w.spawner->amount = 5;
    ctx.Seconds(1);
    EXPECT_EQ(w.spawner->activeCount(), 5);
    EXPECT_TRUE(parked->gameObject()->activeSelf());
}

TEST_F(TrafficTest, LoweredBudgetPutsTheFarthestCarsAway) {
    World w = MakeWorld(ctx, 6);
    ctx.Seconds(1);
    ASSERT_EQ(w.spawner->activeCount(), 6);
    w.spawner->amount = 4;
    // Applies the lower budget at once, as no frame runs before the cars are counted.
    w.spawner->Refresh();
    auto cars = w.spawner->activeCars();
    ASSERT_EQ(cars.size(), 4u);
    float farthestKept = 0;
    // The player never leaves the origin in this test, so a car's distance from the origin is its
    // distance from the player.
    for (TrafficCar* c : cars) farthestKept = std::max(farthestKept, c->transform()->position().magnitude());
    int putAway = 0;
    for (Transform* child : w.spawner->trafficParent.get()->transform()->children()) {
        // Inactive children are the cars put away. They keep the position they had, so they can
        // still be compared with the farthest one kept.
        if (child->gameObject()->activeSelf()) continue;
        ++putAway;
        EXPECT_GE(child->position().magnitude(), farthestKept);
    }
    EXPECT_EQ(putAway, 2);
}

TEST_F(TrafficTest, SpawnsFromTemplatesAndRepeatsForTheSameSeed) {
    Resources::Register("Traffic/TestCar", [] {
        GameObject* go = GameObject::Create("TestCar");
        // Deliberately differs from the spawner's 12, so the later speed check shows that the
        // spawner's value wins over the template's.
        go->AddComponent<TrafficCar>()->speed = 3;
        return go;
    });
    auto run = [&] {
        // The seed is set before the world is built, so both runs draw the same random numbers
        // from the first spawn on.
        Random::InitState(2024);
        World w = MakeWorld(ctx, 5);
        w.spawner->carTemplates = {"Traffic/TestCar"};
        w.spawner->carSpeed = 12;
        // Ten seconds at 20 m/s move the player 200 m, so the comparison covers more than the
        // first set of cars.
        for (int f = 0; f < 600; ++f) {
            w.player->SetPosition({20.0f * f / 60.0f, 0, 0});
            ctx.Frames(1);
        }
        std::vector<Vector3> out;
        for (TrafficCar* c : w.spawner->activeCars()) {
            EXPECT_EQ(c->gameObject()->templatePath(), "Traffic/TestCar");
            EXPECT_FLOAT_EQ(c->speed, 12);
            out.push_back(c->transform()->position());
        }
        // Both runs share one context, so the first spawner has to be gone before the second run,
        // or it would go on spawning and drawing random numbers alongside it.
        Object::DestroyImmediate(w.player->gameObject());
        Object::DestroyImmediate(w.spawner->gameObject());
        return out;
    };
    auto a = run();
    auto b = run();
    EXPECT_EQ(a.size(), 5u);
    // Compares exact positions in list order, so even a different order of the same cars fails.
    EXPECT_EQ(a, b);
}
}  // namespace

namespace {
// A car on a straight lane along x and something in its way, as a table of
// what it meets: it stops short of what is on its lane and goes on once that
// leaves; what is beside the lane, or not on its layers, it drives past.
TEST_F(TrafficTest, StopsBehindWhatIsOnItsLaneAndGoesOnWhenItLeaves) {
    constexpr int kCarLayer = 8, kOtherLayer = 20;
    // The walker's box spans z from 0.2 to 0.8, beside the centre line but still in the car's way,
    // while the car on the other lane starts only at z = 5.1.
    const struct {
        const char* what;
        Vector3 at;
        Vector3 size;
        int layer;
        bool stops;
    } rows[] = {{"a car on its lane", {60, 1, 0}, {4.4f, 1.5f, 1.8f}, kCarLayer, true},
                {"a walker on its lane", {60, 0.9f, 0.5f}, {0.6f, 1.8f, 0.6f}, kCarLayer, true},
                {"a car on the other lane", {60, 1, 6}, {4.4f, 1.5f, 1.8f}, kCarLayer, false},
                {"something it does not look for", {60, 1, 0}, {4.4f, 1.5f, 1.8f}, kOtherLayer, false}};
    for (const auto& row : rows) {
        // A context for each row keeps the car and obstacle of one row from meeting those of the
        // next.
        TestContext fresh;
        auto* go = fresh.Create("TrafficCar");
        auto* car = go->AddComponent<TrafficCar>();
        // The mask has one bit per layer, so 1 << 8 matches layer 8 and leaves out the object on
        // layer 20.
        car->obstacleMask = 1 << kCarLayer;
        car->frontOffset = 2.2f;
        car->SetLane(std::make_shared<TrafficLane>(TrafficLane{{{0, 0, 0}, {1000, 0, 0}}, false}), 0, 0);
        auto* block = fresh.Create("InTheWay");
        block->layer = row.layer;
        block->transform()->SetPosition(row.at);
        block->AddComponent<BoxCollider>()->size = row.size;
        fresh.Seconds(12);
        const float front = car->transform()->position().x + car->frontOffset;
        // Free space between the car's front and the near face of the obstacle. For the first row
        // that face is at 60 - 2.2 = 57.8, and the front is 2.2 ahead of the car's own position.
        const float gap = row.at.x - row.size.x * 0.5f - front;
        if (!row.stops) {
            // Beyond 100 the car is well past the obstacle at 60, so it cannot merely have been
            // slow to brake.
            EXPECT_GT(car->transform()->position().x, 100) << row.what;
            continue;
        }
        EXPECT_FLOAT_EQ(car->currentSpeed(), 0) << row.what;
        EXPECT_GE(gap, car->stopGap - 0.05f) << row.what;
        // The stop may be up to 0.3 long but hardly at all short of the wanted gap, since stopping
        // late is the worse error.
        EXPECT_LE(gap, car->stopGap + 0.3f) << row.what;
        const float stoppedAt = car->transform()->position().x;
        fresh.Seconds(2);
        // While blocked the car must hold its place and not creep forward.
        EXPECT_FLOAT_EQ(car->transform()->position().x, stoppedAt) << row.what << " waits";
        // Deactivating the block takes its collider out of the way, and the car must then pull off
        // unaided and regain its full speed within 4 s.
        block->SetActive(false);
        fresh.Seconds(4);
        EXPECT_GT(car->transform()->position().x, stoppedAt + 10) << row.what << " goes on";
        EXPECT_NEAR(car->currentSpeed(), car->speed, 0.01f) << row.what;
    }
}
}  // namespace

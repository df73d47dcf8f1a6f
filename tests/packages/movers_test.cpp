// Waypoint, spline and navigation movers.
#include <algorithm>
#include <vector>

#include "platform/GameObject.h"
#include "platform/movers/NavMover.h"
#include "platform/movers/SplineMover.h"
#include "platform/movers/WaypointMover.h"
#include "platform/movers/WaypointPath.h"
#include "tests/support/TestContext.h"

namespace {
using MoverTest = EngineTest;

// Drives waypoint, spline and navigation movers along short known paths and checks where they are
// after a given time and how often their events fire. Speeds and distances are chosen so that the
// arrival time can be worked out by hand, and positions are read just before and after it. The
// small behaviour here counts the end callbacks and remembers which mover sent the last one; it
// also serves as the owner whose destruction must silence the callback. Movers are configured
// after being added, so the settings have to take effect on a component that already exists.
class Stunt : public Behaviour {
public:
    int ends = 0;
    WaypointMover* endedBy = nullptr;
    void EndStunt(WaypointMover* mover) {
        ++ends;
        endedBy = mover;
    }
};

// The waypoints become children in list order before the path component is added, so it already
// has them all from its first moment.
WaypointPath* MakePath(TestContext& ctx, std::vector<Vector3> pts) {
    GameObject* go = ctx.Create("StuntPath");
    for (auto& p : pts) ctx.Create("wp", go->transform())->transform()->SetPosition(p);
    return go->AddComponent<WaypointPath>();
}

TEST_F(MoverTest, WaypointMoverAddedAtRunTimeFollowsThePathEndsOnceAndDestroysItself) {
    GameObject* car = ctx.Create("car");
    auto* stunt = ctx.Create("stunt")->AddComponent<Stunt>();
    WaypointPath* path = MakePath(ctx, {{10, 0, 0}, {10, 0, 10}, {0, 0, 10}});
    // Set up the way the loop stunt does: fields after the mover is added.
    auto* mover = car->AddComponent<WaypointMover>();
    mover->SetPath(path);
    mover->owner = stunt;
    // This is set after the component was added and enabled, yet the mover must still start by
    // itself, as nothing here calls a start method.
    mover->startOnEnable = true;
    mover->destroyAtEnd = true;
    mover->lookAtPath = true;
    mover->speed = 20;
    mover->onPathEnd.AddListener([stunt](WaypointMover* m) { stunt->EndStunt(m); });
    // One frame is enough to start, move off along x and turn to face the first waypoint.
    ctx.Frames(1);
    EXPECT_TRUE(mover->isMoving());
    EXPECT_GT(car->transform()->position().x, 0.0f);
    EXPECT_GT(car->transform()->forward().x, 0.99f);
    // The path has three legs of 10 m, the first leading from the car to the first waypoint. With
    // the frame already run this reaches about 1.47 s, just short of the end, and the next 0.1 s
    // crosses it.
    ctx.Seconds(1.45f);  // 30 m at 20 m/s is 1.5 s
    EXPECT_EQ(stunt->ends, 0);
    ctx.Seconds(0.1f);
    EXPECT_EQ(stunt->ends, 1);
    // The mover is removed from the car at the end, so its pointer is only compared here and not
    // followed.
    EXPECT_EQ(stunt->endedBy, mover);
    EXPECT_EQ(car->transform()->position(), Vector3(0, 0, 10));
    EXPECT_EQ(car->GetComponent<WaypointMover>(), nullptr);
    // Destroying at the end takes away the component alone; the car stays where the path ended.
    EXPECT_TRUE(car->alive());
    ctx.Seconds(1);
    EXPECT_EQ(stunt->ends, 1);
}

TEST_F(MoverTest, WaypointMoverSkipsTheEndCallbackOfADestroyedOwner) {
    GameObject* car = ctx.Create("car");
    auto* stunt = ctx.Create("stunt")->AddComponent<Stunt>();
    int calls = 0;
    auto* mover = car->AddComponent<WaypointMover>();
    mover->points = {{1, 0, 0}, {2, 0, 0}};
    mover->owner = stunt;
    mover->speed = 10;
    // The listener touches only the local counter, so if it were called it would be counted even
    // with the stunt gone.
    mover->onPathEnd.AddListener([&](WaypointMover*) { ++calls; });
    Object::DestroyImmediate(stunt->gameObject());
    // At 10 m/s the 2 m path takes 0.2 s, so the end is well past by the time the counter is read.
    ctx.Seconds(0.5f);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(calls, 0);
}

// A looping mover has no end: neither passing the last point nor calling Stop may raise the end
// event. The mover starts on its first point, so 4 m out takes 1 s and the next half second brings
// it back to x = 2.
TEST_F(MoverTest, WaypointMoverLoopsAndStopsWhereItIs) {
    auto* mover = ctx.Create("m")->AddComponent<WaypointMover>();
    mover->points = {{0, 0, 0}, {4, 0, 0}};
    mover->loop = true;
    mover->moveToPath = false;
    mover->speed = 4;
    int ends = 0;
    mover->onPathEnd.AddListener([&](WaypointMover*) { ++ends; });
    ctx.Seconds(1.5f);  // out, and half way back from the last point to the first
    EXPECT_NEAR(mover->transform()->position().x, 2.0f, 0.1f);
    EXPECT_TRUE(mover->isMoving());
    mover->Stop();
    Vector3 at = mover->transform()->position();
    ctx.Seconds(1);
    EXPECT_EQ(mover->transform()->position(), at);
    EXPECT_EQ(ends, 0);
}

TEST_F(MoverTest, MoversWithoutEnoughWaypointsWarnAndStay) {
    struct Case {
        std::vector<Vector3> points;
        const char* warning;
    };
    const Case cases[] = {{{}, "No waypoints assigned."},
                          {{{5, 0, 0}}, "Not enough waypoints to create a path."}};
    for (const Case& c : cases) {
        // The context is shared by both cases, so the log is emptied to keep the counts apart.
        ctx.log().Clear();
        GameObject* go = ctx.Create("m");
        auto* w = go->AddComponent<WaypointMover>();
        w->points = c.points;
        auto* s = go->AddComponent<SplineMover>();
        s->points = c.points;
        EXPECT_FALSE(s->StartMove());
        ctx.Frames(10);
        // Two warnings in total for the two movers on the object, even after ten frames, so a
        // failed start must not be retried and logged every frame.
        EXPECT_EQ(ctx.log().Count(c.warning), 2) << c.warning;
        EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, c.warning));
        EXPECT_FALSE(w->isMoving());
        // With the single point at x = 5 the object must not jump to it either.
        EXPECT_EQ(go->transform()->position(), Vector3::zero());
    }
}

TEST_F(MoverTest, SplineMoverRunsAClosedSplineThroughItsPointsInItsDuration) {
    auto* mover = ctx.Create("heli")->AddComponent<SplineMover>();
    std::vector<Vector3> pts{{0, 0, 0}, {20, 0, 0}, {20, 5, 20}, {0, 0, 20}};
    mover->points = pts;
    mover->closed = true;
    mover->duration = 2;
    int starts = 0, ends = 0;
    std::vector<float> closest(pts.size(), 1e9f);
    mover->onPathStart.AddListener([&] { ++starts; });
    mover->onPathEnd.AddListener([&] { ++ends; });
    ASSERT_TRUE(mover->StartMove());
    // Distance covered in one frame: the whole length spread over 2 s at 60 frames a second.
    float step = mover->spline().length() / 2 / 60;
    // The run takes 120 frames, so after 119 the end event must still be outstanding, and the
    // single frame that follows has to raise it.
    for (int f = 0; f < 119; ++f) {
        ctx.Frames(1);
        for (size_t i = 0; i < pts.size(); ++i)
            closest[i] = std::min(closest[i], Vector3::Distance(mover->transform()->position(), pts[i]));
    }
    EXPECT_EQ(ends, 0);
    ctx.Frames(1);
    EXPECT_EQ(starts, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_FALSE(mover->isMoving());
    EXPECT_LT(Vector3::Distance(mover->transform()->position(), pts[0]), 1e-4f);
    // Positions are sampled once a frame, so a point can fall between two samples, but the nearer
    // one is at most half a step away. Point 0 is left out because the closed path's finish is
    // checked against it above.
    for (size_t i = 1; i < pts.size(); ++i) EXPECT_LE(closest[i], step * 0.5f + 1e-3f) << "point " << i;
}

// The path is 20 m long and would take 4 s at 5 m/s. Stopping after 1 s leaves the figure near x =
// 5, and the 5 s wait would have carried it to the end, and raised the event, if it were still
// moving.
TEST_F(MoverTest, SplineMoverStopsWhereItIsAndIgnoresADisabledUpdate) {
    auto* mover = ctx.Create("figure")->AddComponent<SplineMover>();
    mover->points = {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}};
    mover->speed = 5;
    int ends = 0;
    mover->onPathEnd.AddListener([&] { ++ends; });
    mover->StartMove();
    ctx.Seconds(1);
    mover->Stop();
    mover->enabled = false;
    Vector3 at = mover->transform()->position();
    EXPECT_NEAR(at.x, 5, 0.2f);
    ctx.Seconds(5);
    EXPECT_EQ(mover->transform()->position(), at);
    EXPECT_EQ(ends, 0);
}

// The destination is 10 m away, so after 1 s at 5 m/s the walker is half way, near (3, 0, 4). That
// gives x / z = 0.75, and a heading whose x part is 6 / 10.
TEST_F(MoverTest, NavMoverWalksStraightToItsDestinationAndArrivesOnce) {
    auto* nav = ctx.Create("walker")->AddComponent<NavMover>();
    nav->SetDestination({6, 0, 8});
    nav->speed = 5;
    int arrivals = 0;
    nav->onArrived.AddListener([&] { ++arrivals; });
    nav->StartMove();
    ctx.Seconds(1);
    Vector3 p = nav->transform()->position();
    EXPECT_NEAR(p.magnitude(), 5, 0.1f);
    EXPECT_NEAR(p.x / p.z, 0.75f, 1e-3f);  // on the straight line
    EXPECT_NEAR(nav->transform()->forward().x, 0.6f, 1e-3f);
    ctx.Seconds(2);
    EXPECT_EQ(arrivals, 1);
    EXPECT_FALSE(nav->isMoving());
    // Arrival means coming within the stopping distance, so the walker halts that far short and
    // not on the point itself.
    EXPECT_NEAR(nav->remainingDistance(), nav->stoppingDistance, 1e-3f);
}
}  // namespace

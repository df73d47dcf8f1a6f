// The ambient movers: grazing animals, the trailing helicopter, path loops, the
// guide curve, the parked car's lights and the spinning parts.
#include <cmath>

#include "ai/AnimalMovement.h"
#include "ai/AnimatedCarScript.h"
#include "ai/BezierCurveCar.h"
#include "ai/HelicopterAI.h"
#include "ai/MovementAnim.h"
#include "ai/PathMove.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "tests/support/TestContext.h"

namespace {
using Movers = EngineTest;

TEST_F(Movers, AnAnimalRestsThreeSecondsGlidesToItsGoalAndDrawsAgain) {
    auto* animal = ctx.Create("Cow")->AddComponent<AnimalMovement>();
    const Vector3 start(10, 0, 20);
    animal->transform()->SetPosition(start);
    // The first goal is drawn in this frame, from the position set above. Had it been drawn when
    // the component was added, it would not be measured from start.
    ctx.Frames(1);
    EXPECT_LE(std::fabs(animal->xPos), 30.0f);
    // One draw serves both x and z, so the goal lies on a diagonal: a draw of 20 from (10, 0, 20)
    // gives (30, 0, 40).
    EXPECT_EQ(animal->desiredPos, start + Vector3(animal->xPos, 0, animal->xPos));
    // Make the goal far enough to watch the glide.
    animal->xPos = 20;
    animal->desiredPos = start + Vector3(20, 0, 20);
    // 2.9 s stays just short of the rest; the 0.2 s that follow cross the three seconds and leave
    // about 0.1 s of gliding.
    ctx.Seconds(2.9f);
    EXPECT_EQ(animal->transform()->position(), start) << "resting";
    ctx.Seconds(0.2f);
    const float first = Vector3::Distance(animal->transform()->position(), start);
    EXPECT_GT(first, 0.5f) << "gliding";
    // Each frame covers speed x frame time of what is left: a glide that slows as it arrives.
    const Vector3 before = animal->transform()->position();
    // A copy is needed because arriving overwrites desiredPos; the loop below recognises the
    // arrival by the difference.
    const Vector3 goal = animal->desiredPos;
    ctx.Frames(1);
    // The 2 is the default speed. With a frame of 0.02 s, k would be 0.04, that is 4% of the
    // remaining way in one frame.
    const float k = 2 * TestContext::kFrame;
    EXPECT_LT(Vector3::Distance(animal->transform()->position(), Vector3::Lerp(before, goal, k)), 1e-3f);
    // Arrived within 0.3: a new goal from where it stands, and another rest.
    float waited = 0;
    // The limit of 10 s ends the loop if no new goal is ever drawn, so the assertion after it
    // fails instead of the test hanging.
    while (animal->desiredPos == goal && waited < 10) {
        ctx.Frames(1);
        waited += TestContext::kFrame;
    }
    ASSERT_NE(animal->desiredPos, goal);
    // Exactly 0, because the loop stops on the very frame that drew the new goal, before any rest
    // time is added.
    EXPECT_EQ(animal->timer, 0.0f);
    EXPECT_LT(Vector3::Distance(animal->transform()->position(), goal), 0.3f);
    const Vector3 rested = animal->transform()->position();
    // The animal stops up to 0.3 short of the old goal, so the new one must be measured from where
    // it stands, not from the old goal.
    EXPECT_EQ(animal->desiredPos, rested + Vector3(animal->xPos, 0, animal->xPos));
    ctx.Seconds(2.9f);
    EXPECT_EQ(animal->transform()->position(), rested);
}

TEST_F(Movers, AnAnimalThatDrawsZeroArrivesAtOnceAndDrawsAgainAfterItsRest) {
    auto* animal = ctx.Create("Cow")->AddComponent<AnimalMovement>();
    ctx.Frames(1);
    // As a draw of 0 leaves it: the goal is where it stands.
    animal->xPos = 0;
    animal->desiredPos = animal->transform()->position();
    const Vector3 here = animal->desiredPos;
    // The distance to the goal is already 0, yet nothing is drawn: arrival counts only once the
    // rest is over.
    ctx.Seconds(2.95f);
    EXPECT_EQ(animal->desiredPos, here);
    ctx.Seconds(0.1f);
    EXPECT_LT(animal->timer, 0.1f) << "arrived at once, then drew and rests again";
    EXPECT_EQ(animal->desiredPos, here + Vector3(animal->xPos, 0, animal->xPos));
}

TEST_F(Movers, TheHelicopterFliesFullSpeedFarOffAndSlowsWithinTwentyUnits) {
    const struct {
        float away;  // from the point behind and above the target
        float speedShare;
    } rows[] = {{50, 1}, {20, 1}, {10, 0.5f}, {4, 0.2f}};
    for (const auto& row : rows) {
        TestContext fresh;
        auto* target = fresh.Create("Blimp")->transform();
        target->SetPosition({0, 30, 0});
        auto* heli = fresh.Create("Helicopter")->AddComponent<HelicopterAI>();
        heli->target = target;
        // The wanted point: 10 behind (target faces +z) and 5 above.
        const Vector3 wanted(0, 35, -10);
        // The offset is purely sideways, so row.away is exactly the starting distance to the
        // wanted point.
        heli->transform()->SetPosition(wanted + Vector3(row.away, 0, 0));
        fresh.Frames(1);
        fresh.Frames(1);
        const Vector3 before = heli->transform()->position();
        fresh.Frames(1);
        const float moved = Vector3::Distance(before, heli->transform()->position());
        // The share of full speed is distance / 20, capped at 1, so 10 units away gives 0.5. The
        // distance is taken from before, not from row.away, since the earlier frames have already
        // moved the helicopter. That drift is also why the next check allows 0.02: starting at 20
        // and 0.2 closer, the share is 0.99.
        const float expected =
            heli->moveSpeed * std::min(Vector3::Distance(before, wanted) / 20, 1.0f) * TestContext::kFrame;
        EXPECT_NEAR(moved, expected, 1e-4f) << row.away;
        EXPECT_NEAR(moved / (heli->moveSpeed * TestContext::kFrame), row.speedShare, 0.02f) << row.away;
        // Moving straight at the wanted point, turning towards it.
        const Vector3 dir = (heli->transform()->position() - before).normalized();
        EXPECT_GT(Vector3::Dot(dir, (wanted - before).normalized()), 0.999f) << row.away;
        // Only the sign is checked because the turn is gradual. A helicopter that never turned
        // would still face +z, at right angles to its flight along -x, and give 0.
        EXPECT_GT(Vector3::Dot(heli->transform()->forward(), dir), 0.0f) << row.away;
    }
}

class Paths : public EngineTest {
protected:
    PathMove* mover = nullptr;
    int starts = 0, ends = 0;
    // Builds the whole mover before any frame runs, so the path finds its waypoints and listeners
    // in place when it starts. waypoints may be at most 4, the size of points.
    PathMove* Make(int waypoints) {
        mover = ctx.Create("Flyer")->AddComponent<PathMove>();
        const Vector3 points[] = {{0, 10, 0}, {30, 10, 0}, {30, 10, 30}, {0, 12, 30}};
        for (int i = 0; i < waypoints; ++i) {
            auto* p = ctx.Create("Waypoint")->transform();
            p->SetPosition(points[i]);
            mover->waypoints.push_back(p);
        }
        mover->transform()->SetPosition(points[0]);
        mover->onPathStart.AddListener([this] { ++starts; });
        mover->onPathEnd.AddListener([this] { ++ends; });
        return mover;
    }
};

TEST_F(Paths, TooFewWaypointsWarnAndTheMoverStaysPut) {
    const struct {
        int waypoints;
        const char* warning;
    } rows[] = {{0, "No waypoints assigned."}, {1, "Not enough waypoints to create a path."}};
    for (const auto& row : rows) {
        TestContext fresh;
        // The listeners add to these fixture members whichever mover raised the event, so each row
        // has to begin from 0.
        starts = ends = 0;
        Make(row.waypoints);
        const Vector3 at = mover->transform()->position();
        fresh.Seconds(2);
        EXPECT_TRUE(fresh.log().ContainsAt(LogLevel::Warning, row.warning)) << row.waypoints;
        EXPECT_EQ(mover->transform()->position(), at) << row.waypoints;
        EXPECT_EQ(starts, 0) << row.waypoints;
    }
}

TEST_F(Paths, ALoopClosesInItsDurationAndStoppingRaisesNoEnd) {
    Make(4);
    mover->moveDuration = 4;
    mover->faceAlongPath = true;
    const Vector3 start = mover->transform()->position();
    // Nobody calls StartPath here: the mover sets off by itself in its first frame.
    ctx.Frames(1);
    EXPECT_EQ(starts, 1);
    ctx.Seconds(2);
    // The opposite corner (30, 10, 30) is about 42 units from the start, so 20 leaves room for the
    // shape of the path.
    EXPECT_GT(Vector3::Distance(mover->transform()->position(), start), 20.0f) << "half way round";
    // Together with the frames before, this passes the 4 s duration by a little, enough for one
    // end. The last waypoint is (0, 12, 30), so being back at the start shows that the path adds
    // the closing leg itself.
    ctx.Seconds(2.05f);
    EXPECT_EQ(ends, 1);
    EXPECT_LT(Vector3::Distance(mover->transform()->position(), start), 1e-3f) << "back where it began";

    mover->StartPath();
    ctx.Seconds(1);
    mover->StopPath();
    const Vector3 stopped = mover->transform()->position();
    // Three of the four seconds were left when the path stopped. Waiting 5 s would bring out an
    // end that was still pending; the count of 1 comes from the first loop.
    ctx.Seconds(5);
    EXPECT_EQ(ends, 1) << "a stopped path raises no end";
    EXPECT_EQ(mover->transform()->position(), stopped);
}

TEST_F(Movers, TheGuideCurveStopsOneStepShortOfItsEnd) {
    auto* go = ctx.Create("Guide");
    auto* line = go->AddComponent<LineRenderer>();
    auto* curve = go->AddComponent<BezierCurveCar>();
    const Vector3 p1(0, 0, 0), p2(10, 0, 10), p3(20, 0, 0);
    curve->_Position1 = ctx.Create("P1")->transform();
    curve->_Position2 = ctx.Create("P2")->transform();
    curve->_Position3 = ctx.Create("P3")->transform();
    curve->_Position1.get()->SetPosition(p1);
    curve->_Position2.get()->SetPosition(p2);
    curve->_Position3.get()->SetPosition(p3);
    curve->positioncounts = 4;
    ctx.Frames(2);
    EXPECT_EQ(BezierCurveCar::instance.get(), curve);
    // Asserted rather than expected, since the loop below reads points 0 to 3.
    ASSERT_EQ(line->positionCount(), 4);
    // t = 0, 1/4, 1/2, 3/4: the last point is the curve at 3/4, not _Position3.
    const Vector3 expected[] = {{0, 0, 0}, {5, 0, 3.75f}, {10, 0, 5}, {15, 0, 3.75f}};
    // At t = 1/4 the three points weigh 0.5625, 0.375 and 0.0625, so x = 0.375 * 10 + 0.0625 * 20
    // = 5 and z = 0.375 * 10 = 3.75.
    for (int i = 0; i < 4; ++i)
        EXPECT_LT(Vector3::Distance(line->GetPosition(i), expected[i]), 1e-4f) << "point " << i;
    // The curve follows its points as they move.
    curve->_Position3.get()->SetPosition({40, 0, 0});
    ctx.Frames(1);
    // At t = 3/4 the moved third point weighs 0.5625: x = 0.375 * 10 + 0.5625 * 40 = 26.25, while
    // z stays 3.75.
    EXPECT_LT(Vector3::Distance(line->GetPosition(3), Vector3(26.25f, 0, 3.75f)), 1e-4f);
}

TEST_F(Movers, TheParkedCarsLightsComeOnWhenItIsEnabled) {
    auto* car = ctx.Create("ParkedCar");
    // The car is inactive while it is put together, so the script is enabled only after its flare
    // is assigned.
    car->SetActive(false);
    auto* flare = ctx.Create("Flare", car->transform());
    flare->SetActive(false);
    auto* script = car->AddComponent<AnimatedCarScript>();
    script->flare = flare;
    EXPECT_FALSE(script->isMoving);
    car->SetActive(true);
    // No frame has run since SetActive, so the lights must come on within that call.
    EXPECT_TRUE(script->isMoving);
    EXPECT_TRUE(flare->activeSelf());
}

// A fixed step per frame: one second at 60 frames turns twice as far as at 30.
TEST_F(Movers, SpinningPartsTurnTwiceAsFastAtSixtyFramesAsAtThirty) {
    const struct {
        float fps;
        float degrees;
    } rows[] = {{60, 60}, {30, 30}};
    for (const auto& row : rows) {
        TestContext fresh;
        auto* spin = fresh.Create("Rotor")->AddComponent<MovementAnim>();
        // One degree a frame keeps the total below 180, the largest angle Quaternion::Angle can
        // report. At the default 15, sixty frames would make 900 degrees and the comparison would
        // mean nothing.
        spin->rotationSpeed = Vector3(0, 0, -1);
        fresh.Frames(1);  // Start
        // Read after the first frame, which already turns the part, so only the steps of the
        // measured second count: 60 at 1/60 s, 30 at 1/30 s.
        const Quaternion before = spin->transform()->rotation();
        fresh.Seconds(1, 1.0f / row.fps);
        EXPECT_NEAR(Quaternion::Angle(before, spin->transform()->rotation()), row.degrees, 0.5f) << row.fps;
    }
    auto* spin = ctx.Create("Default")->AddComponent<MovementAnim>();
    ctx.Frames(1);
    // Euler angles are reported from 0 to 360, so one step of -15 reads as 345.
    EXPECT_NEAR(spin->transform()->eulerAngles().z, 360 - 15, 1e-3f) << "15 degrees a frame by default";
}
}  // namespace

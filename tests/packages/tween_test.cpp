// Tweens: timing in scaled and real time, easing, paths, shakes, kills and
// what happens when targets or the engine go away.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/tween/Tween.h"
#include "tests/support/TestContext.h"

namespace {
using TweenTest = EngineTest;

// Compares axis by axis, so eps bounds each component and not the distance between the points.
// Callers pass 0 where the value must match exactly. A failure is reported at these lines, not at
// the caller's.
void ExpectNear(Vector3 a, Vector3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(TweenTest, MoveReachesItsEndValueAtItsEndTimeAndCompletesOnce) {
    Transform* t = ctx.Create("box")->transform();
    int completions = 0;
    Vector3 atCompletion;
    // The callback holds t and the counters by reference, so the tween has to end before this test
    // returns. Reading the position inside it shows whether the end value is already written when
    // completion is raised.
    DOMove(t, {12, 0, 0}, 0.5f).SetEase(Ease::Linear).OnComplete([&] {
        ++completions;
        atCompletion = t->position();
    });
    ctx.Frames(29);  // one frame short of 0.5 s
    EXPECT_EQ(completions, 0);
    // A frame is 1/60 s, so 0.5 s is 30 frames. After 29 of them a linear move stands at 12 * 29 /
    // 30 = 11.6.
    EXPECT_NEAR(t->position().x, 12.0f * 29 / 30, 1e-3f);
    ctx.Frames(1);
    EXPECT_EQ(completions, 1);
    // Zero tolerance: the last update has to write the end value itself, not an interpolation that
    // comes close to it.
    ExpectNear(atCompletion, {12, 0, 0}, 0);
    // One more second would expose a second completion, and the active count shows that a finished
    // tween is dropped.
    ctx.Frames(60);
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TweenTest, ScaledTweenFreezesAtTimeScaleZeroWhileRealTimeOneRuns) {
    float scaled = 0, real = 0;
    int scaledDone = 0, realDone = 0;
    // This form has no target object: it takes its start value from the getter and writes through
    // the setter, here straight into a local variable.
    Tweens::To([&] { return scaled; }, [&](float v) { scaled = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .OnComplete([&] { ++scaledDone; });
    // SetUpdate(true) puts this tween on real time. Apart from that it is built like the one
    // above, so any difference in the results comes from the clock.
    Tweens::To([&] { return real; }, [&](float v) { real = v; }, 1.0f, 1.0f)
        .SetEase(Ease::Linear)
        .SetUpdate(true)
        .OnComplete([&] { ++realDone; });
    ctx.Frames(15);
    ctx.SetTimeScale(0);
    // Both tweens ran 15 frames, or 0.25 s, before the scale went to zero. These 120 frames are 2
    // s of real time, more than the 0.75 s the real-time tween still needs, while the scaled one
    // must stay at 0.25.
    ctx.Frames(120);
    EXPECT_NEAR(scaled, 0.25f, 1e-4f);
    EXPECT_EQ(scaledDone, 0);
    EXPECT_FLOAT_EQ(real, 1.0f);
    EXPECT_EQ(realDone, 1);
    ctx.SetTimeScale(1);
    // The scaled tween resumes where it froze: 15 + 45 frames make up its full second.
    ctx.Frames(45);
    EXPECT_FLOAT_EQ(scaled, 1.0f);
    EXPECT_EQ(scaledDone, 1);
}

TEST_F(TweenTest, HalfTimeScaleTakesTwiceAsLong) {
    Transform* t = ctx.Create()->transform();
    bool done = false;
    DOLocalMove(t, {0, 4, 0}, 0.5f).OnComplete([&] { done = true; });
    ctx.SetTimeScale(0.5f);
    // At half scale a frame is worth 1/120 s, so the 0.5 s move needs 60 frames. After 59 it has
    // had about 0.492 s and must not be done yet.
    ctx.Frames(59);
    EXPECT_FALSE(done);
    ctx.Frames(1);
    EXPECT_TRUE(done);
    ExpectNear(t->localPosition(), {0, 4, 0}, 0);
}

struct EaseCase {
    Ease ease;
    float t;
    float expected;
};

TEST(Easing, MatchesTheStandardFormulas) {
    // The rows put one sample in each of OutBounce's four arcs: 7.5625 * 0.2 * 0.2 = 0.3025 lies
    // in the first. InBounce mirrors it, 1 - 0.765625 = 0.234375 at 0.5, and InOutBounce at 0.25
    // is half of that, 0.1171875.
    const EaseCase cases[] = {
        {Ease::Linear, 0.37f, 0.37f},      {Ease::InOutSine, 0.25f, 0.14644661f},
        {Ease::InOutSine, 0.5f, 0.5f},     {Ease::InOutSine, 0.9f, 0.97552826f},
        {Ease::OutBounce, 0.2f, 0.3025f},  {Ease::OutBounce, 0.5f, 0.765625f},
        {Ease::OutBounce, 0.8f, 0.94f},    {Ease::OutBounce, 0.95f, 0.98453125f},
        {Ease::OutQuad, 0.3f, 0.51f},      {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InOutQuad, 0.75f, 0.875f},  {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutSine, 1.0f / 3, 0.5f},   {Ease::InOutCubic, 0.25f, 0.0625f},
        {Ease::InBounce, 0.5f, 0.234375f}, {Ease::InOutBounce, 0.25f, 0.1171875f},
    };
    for (const EaseCase& c : cases)
        EXPECT_NEAR(EaseValue(c.ease, c.t), c.expected, 1e-5f)
            << "ease " << static_cast<int>(c.ease) << " at " << c.t;
    // Walks the enum by number, from 0 up to InOutBounce. An ease placed after InOutBounce would
    // escape this check unless the bound moves with it. Whatever the shape in between, a curve has
    // to start at 0 and end at 1.
    for (int e = 0; e <= static_cast<int>(Ease::InOutBounce); ++e) {
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 0), 0, 1e-6f) << e;
        EXPECT_NEAR(EaseValue(static_cast<Ease>(e), 1), 1, 1e-6f) << e;
    }
}

TEST_F(TweenTest, EaseShapesTheTweenAndOutBounceScalesFromItsStart) {
    Transform* t = ctx.Create()->transform();
    // Set before the tween is made, so that the scale grows from 0.8 and not from 1.
    t->SetLocalScale({0.8f, 0.8f, 0.8f});
    DOScale(t, 1.0f, 0.5f).SetEase(Ease::OutBounce);
    ctx.Frames(15);  // half way
    // The ease scales the distance from start to end, not the value itself: 0.8 + 0.2 * 0.765625 =
    // 0.953125.
    EXPECT_NEAR(t->localScale().x, 0.8f + 0.2f * EaseValue(Ease::OutBounce, 0.5f), 1e-4f);
    ctx.Frames(15);
    ExpectNear(t->localScale(), {1, 1, 1}, 0);
}

TEST(PathCurve, CatmullRomPassesThroughEveryControlPointAndCurvesBetween) {
    std::vector<Vector3> pts{{0, 0, 0}, {10, 0, 0}, {10, 0, 10}, {0, 5, 10}};
    for (bool closed : {false, true}) {
        Path path(pts, PathType::CatmullRom, closed, 10);
        // Goes from point index to length along the curve and back to a position, so the two
        // lookups have to agree with each other as well as with the control points.
        for (int i = 0; i < 4; ++i) ExpectNear(path.PointAtDistance(path.DistanceOfPoint(i)), pts[size_t(i)]);
        ExpectNear(path.PointAt(1), closed ? pts.front() : pts.back());
        // Between points the curve bows out of the straight chord.
        Vector3 mid = path.SegmentPoint(1, 0.5f);
        // Segment 1 runs from (10, 0, 0) to (10, 0, 10), whose chord has its middle at (10, 0, 5).
        // A path that fell back to straight lines would give just that point and fail.
        EXPECT_GT(Vector3::Distance(mid, (pts[1] + pts[2]) * 0.5f), 0.5f);
    }
    // Walked by length: equal fractions cover equal distances along a straight run.
    Path line({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}}, PathType::Linear);
    // Half of the 10 m length is x = 5, inside the second segment. Taking half of the points
    // instead of half of the length would land on the middle one, at x = 4.
    ExpectNear(line.PointAt(0.5f), {5, 0, 0});
    EXPECT_NEAR(line.length(), 10, 1e-5f);
}

TEST_F(TweenTest, PathTweenVisitsEveryWaypointAndEndsOnTheLast) {
    Transform* t = ctx.Create()->transform();
    std::vector<Vector3> wps{{0, 0, 0}, {20, 0, 0}, {20, 0, 20}, {0, 10, 20}};
    // Starts above any distance on this path, so the first sample replaces it.
    std::vector<float> closest(wps.size(), 1e9f);
    Vector3 last = t->position();
    float longestStep = 0;
    bool done = false;
    DOPath(t, wps, 5.0f, PathType::CatmullRom, PathMode::Full3D, 10)
        .SetEase(Ease::InOutSine)
        .OnUpdate([&] {
            // Each update records how far the object moved since the last one and how near it came
            // to each waypoint. The largest step later sets the tolerance.
            Vector3 p = t->position();
            longestStep = std::max(longestStep, Vector3::Distance(p, last));
            last = p;
            for (size_t i = 0; i < wps.size(); ++i)
                closest[i] = std::min(closest[i], Vector3::Distance(p, wps[i]));
        })
        .OnComplete([&] { done = true; });
    // A little over the 5 s of the tween, so that rounding in the frame count cannot leave it a
    // frame short.
    ctx.Seconds(5.1f);
    ASSERT_TRUE(done);
    ExpectNear(t->position(), wps.back());
    // Positions are seen once per update, so a waypoint may fall between two samples. The nearer
    // of the two is then within about half a step, and the extra millimetre allows for rounding
    // and the bend of the curve.
    for (size_t i = 0; i < wps.size(); ++i)
        EXPECT_LE(closest[i], longestStep * 0.5f + 1e-3f) << "waypoint " << i;
}

TEST_F(TweenTest, ClosedPathReturnsToWhereItStartedAndCanFaceAlongThePath) {
    Transform* t = ctx.Create()->transform();
    t->SetPosition({0, 0, -10});
    // The last argument closes the loop: from the start at (0, 0, -10) through the three points
    // and back again. SetLookAt makes the object face along the path as it goes.
    DOPath(t, {{10, 0, 0}, {0, 0, 10}, {-10, 0, 0}}, 2.0f, PathType::CatmullRom, PathMode::Full3D, 10, true)
        .SetEase(Ease::Linear)
        .SetLookAt(0.01f);
    ctx.Frames(30);
    // A quarter round the anticlockwise-from-above loop it heads roughly +z.
    EXPECT_GT(t->position().x, 5.0f);
    EXPECT_GT(t->forward().z, 0.5f);
    // 30 + 90 frames are the full 2 s, so the closing leg back to the start has been walked as
    // well.
    ctx.Frames(90);
    ExpectNear(t->position(), {0, 0, -10});
}

TEST_F(TweenTest, KilledTweenStopsWhereItIsWithoutCompletion) {
    Transform* t = ctx.Create()->transform();
    int completions = 0;
    Tween tw = DOMove(t, {10, 0, 0}, 1.0f).SetEase(Ease::Linear).OnComplete([&] { ++completions; });
    ctx.Frames(30);
    // Without an argument Kill leaves the value where it is and raises no completion. The handle
    // must answer as inactive straight away, before another frame runs.
    tw.Kill();
    Vector3 at = t->position();
    EXPECT_NEAR(at.x, 5.0f, 1e-3f);
    EXPECT_FALSE(tw.IsActive());
    ctx.Frames(60);
    ExpectNear(t->position(), at, 0);
    EXPECT_EQ(completions, 0);
    tw.Kill(true);  // a dead handle does nothing
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, KillWithCompleteJumpsToTheEndAndCompletesOnce) {
    Transform* t = ctx.Create()->transform();
    int completions = 0;
    Tween tw = DOMove(t, {10, 0, 0}, 1.0f).OnComplete([&] { ++completions; });
    ctx.Frames(10);
    // Only 10 of 60 frames have run, so reaching the end here is the doing of Kill(true). The
    // completion count is read a second later, to catch a tween that completes again on its own.
    tw.Kill(true);
    ExpectNear(t->position(), {10, 0, 0}, 0);
    ctx.Frames(60);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, KillTweensOfAnObjectCoversItsComponentsTweens) {
    GameObject* go = ctx.Create();
    auto* img = ctx.Create("img")->AddComponent<Image>();
    DOMove(go->transform(), {1, 0, 0}, 1);
    DOScale(go->transform(), 2.0f, 1);
    Tween fade = DOFade(img, 0, 1);
    EXPECT_TRUE(Tweens::IsTweening(go));
    // The tweens were started on the transform but are killed through its game object, and the
    // return value counts those killed. The fade belongs to another object, so it must live on and
    // reach zero.
    EXPECT_EQ(KillTweensOf(go), 2);
    EXPECT_FALSE(Tweens::IsTweening(go));
    EXPECT_TRUE(fade.IsActive());
    ctx.Frames(60);
    EXPECT_FLOAT_EQ(img->color.a, 0);
}

TEST_F(TweenTest, ShakeWobblesWithinItsStrengthFadesAndReturnsToItsStart) {
    Transform* t = ctx.Create()->transform();
    t->SetLocalPosition({3, 1, 2});
    std::vector<float> offsets;
    bool done = false;
    DOShakePosition(t, 1.0f, 2.0f, 10, 90, false, true)
        .OnUpdate([&] {
            // Distance from the resting place, taken at each update. The checks below compare its
            // early and late peaks and hold it under the strength of 2.
            offsets.push_back(Vector3::Distance(t->localPosition(), {3, 1, 2}));
        })
        .OnComplete([&] { done = true; });
    ctx.Seconds(1.05f);
    ASSERT_TRUE(done);
    ExpectNear(t->localPosition(), {3, 1, 2}, 0);
    // Has to be an ASSERT: the ranges below take 20 samples from the front and 15 from the back,
    // which would run outside a shorter vector.
    ASSERT_GE(offsets.size(), 50u);
    float early = *std::max_element(offsets.begin(), offsets.begin() + 20);
    float late = *std::max_element(offsets.end() - 15, offsets.end());
    EXPECT_GT(early, 1.0f);
    EXPECT_LT(late, early * 0.5f);
    EXPECT_LE(*std::max_element(offsets.begin(), offsets.end()), 2.0f + 1e-4f);
}

TEST_F(TweenTest, ShakeIsTheSameForTheSameSeed) {
    auto run = [&] {
        // Seeded inside the lambda, so both runs draw from the same random state. Seeding once
        // before them would let the second go on from where the first stopped.
        Random::InitState(77);
        Transform* t = ctx.Create()->transform();
        std::vector<Vector3> path;
        DOShakePosition(t, 0.5f, 1.0f, 20).OnUpdate([&] { path.push_back(t->localPosition()); });
        // Must outlast the 0.5 s shake: its callback writes into the local path by reference, and
        // that vector ends its life when the lambda returns.
        ctx.Seconds(0.6f);
        return path;
    };
    auto a = run();
    auto b = run();
    // Two empty recordings would also compare equal, so at least one sample is required first.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

TEST_F(TweenTest, ADelayedCallRunsOnceOnTimeInItsClockAndNotAfterItsTargetIsGone) {
    // With the time scale at zero the scaled call never comes due, and the real-time call comes
    // once. The last row destroys the owner at 0.95 s, just before its call is due, and expects
    // none.
    const struct {
        bool realTime;
        bool destroyTarget;
        int calls;
    } rows[] = {{false, false, 0}, {true, false, 1}, {true, true, 0}};
    for (const auto& row : rows) {
        TestContext fresh;
        GameObject* owner = fresh.Create("Owner");
        int calls = 0;
        Tweens::DelayedCall(
            1.0f, [&] { ++calls; }, row.realTime, owner);
        fresh.SetTimeScale(0);
        fresh.Seconds(0.95f);
        EXPECT_EQ(calls, 0);
        if (row.destroyTarget) Object::Destroy(owner);
        // Crosses the 1 s mark, from 0.95 to 1.05. The two further seconds would show a call that
        // repeats.
        fresh.Seconds(0.1f);
        fresh.Seconds(2);
        EXPECT_EQ(calls, row.calls) << "real " << row.realTime << ", destroyed " << row.destroyTarget;
    }
}

TEST_F(TweenTest, DestroyedTargetEndsTheTweenSilently) {
    GameObject* go = ctx.Create();
    auto* img = ctx.Create("img")->AddComponent<Image>();
    int completions = 0, updates = 0;
    Tween move = DOMove(go->transform(), {5, 0, 0}, 0.5f).OnComplete([&] { ++completions; });
    DOFillAmount(img, 0, 0.5f).OnUpdate([&] { ++updates; });
    ctx.Frames(5);
    Object::Destroy(go);
    Object::Destroy(img->gameObject());
    // Taken after both Destroy calls, so that updates which ran earlier do not count against the
    // limit below.
    int updatesBefore = updates;
    ctx.Frames(60);
    EXPECT_EQ(completions, 0);
    EXPECT_LE(updates, updatesBefore + 1);  // the frame the destruction was still pending
    EXPECT_FALSE(move.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    // Asking a dead handle to complete must not raise the callback either, since the tween ended
    // with its target and never finished.
    move.Kill(true);
    EXPECT_EQ(completions, 0);
}

TEST_F(TweenTest, DelayWaitsAndTakesTheStartValueWhenItEnds) {
    Transform* t = ctx.Create()->transform();
    bool started = false;
    DOMove(t, {10, 0, 0}, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear).OnStart([&] { started = true; });
    ctx.Frames(15);
    t->SetPosition({4, 0, 0});  // moved by something else during the delay
    ctx.Frames(15);
    EXPECT_TRUE(started);
    EXPECT_NEAR(t->position().x, 4, 1e-3f);
    ctx.Frames(15);
    // Half of the way from 4 to 10. Had the start value been taken when the tween was made, this
    // would read 5.
    EXPECT_NEAR(t->position().x, 7, 1e-3f);
    ctx.Frames(15);
    EXPECT_FLOAT_EQ(t->position().x, 10);
}

TEST_F(TweenTest, ChainedFadesRunOneAfterAnotherAndRelativeMovesAddToTheStart) {
    auto* img = ctx.Create("BlackScreen")->AddComponent<Image>();
    img->color.a = 0;
    bool hidden = false;
    // The second fade is made inside the first one's completion, so it starts from the alpha the
    // first has just written.
    DOFade(img, 0.98f, 0.5f).OnComplete([&] {
        EXPECT_FLOAT_EQ(img->color.a, 0.98f);
        DOFade(img, 0, 0.7f).OnComplete([&] { hidden = true; });
    });
    ctx.Seconds(0.5f);
    EXPECT_FLOAT_EQ(img->color.a, 0.98f);
    ctx.Seconds(0.75f);
    EXPECT_TRUE(hidden);
    EXPECT_FLOAT_EQ(img->color.a, 0);

    Transform* cam = ctx.Create()->transform();
    cam->SetLocalPosition({1, 1, 1});
    // Relative: the given vector is added to the start, (1, 1, 1) + (-7, 4, 0) = (-6, 5, 1).
    DOLocalMove(cam, {-7, 4, 0}, 1.5f).SetRelative();
    ctx.Seconds(1.55f);
    ExpectNear(cam->localPosition(), {-6, 5, 1}, 0);
}

TEST_F(TweenTest, YoyoLoopsEndBackAtTheStartAndCompleteOnce) {
    float v = 0;
    int completions = 0;
    Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.25f)
        .SetEase(Ease::Linear)
        .SetLoops(2, LoopType::Yoyo)
        .OnComplete([&] { ++completions; });
    ctx.Frames(15);  // at the turn
    // One linear frame changes the value by 1/15, about 0.067, so the tolerance accepts the turn
    // being met a frame early or late.
    EXPECT_NEAR(v, 1.0f, 0.07f);
    // The way back takes 15 frames; the extra five show that it stays at the start. Both loops
    // together raise a single completion.
    ctx.Frames(20);
    EXPECT_FLOAT_EQ(v, 0.0f);
    EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, FieldOfViewAndRotationTweensReachTheirTargets) {
    GameObject* camObj = ctx.Create("cam");
    auto* cam = camObj->AddComponent<Camera>();
    // The pull effect: out to 64, then back to 60.
    DOFieldOfView(cam, 64, 0.7f).OnComplete([&] { DOFieldOfView(cam, 60, 0.4f); });
    Transform* t = camObj->transform();
    DOLocalRotate(t, {0, 90, 0}, 0.5f);
    ctx.Seconds(0.7f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 64);
    EXPECT_NEAR(t->localEulerAngles().y, 90, 1e-3f);
    ctx.Seconds(0.45f);
    EXPECT_FLOAT_EQ(cam->fieldOfView, 60);
    // Through a getter and setter, tied to an object whose destruction ends it.
    float fov = 60;
    // The last argument gives the tween an owner. The value lives in a local, so without the owner
    // nothing would tie this tween to the camera object.
    DOFieldOfView([&] { return fov; }, [&](float f) { fov = f; }, 80, 0.5f, camObj);
    ctx.Frames(3);
    EXPECT_GT(fov, 60);
    float at = fov;
    // Takes effect at once, unlike Destroy, so not even one more update is allowed and the value
    // has to stay equal to the one just noted.
    Object::DestroyImmediate(camObj);
    ctx.Seconds(0.6f);
    EXPECT_FLOAT_EQ(fov, at);
}

TEST_F(TweenTest, PausedTweenHoldsAndPlaysOn) {
    float v = 0;
    Tween tw = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 0.5f).SetEase(Ease::Linear);
    ctx.Frames(10);
    tw.Pause();
    EXPECT_FALSE(tw.IsPlaying());
    EXPECT_TRUE(tw.IsActive());
    float held = v;
    // As long as the whole tween. If time counted while paused, it would finish here; instead the
    // remaining 20 frames after Play bring it to its end.
    ctx.Frames(30);
    EXPECT_FLOAT_EQ(v, held);
    tw.Play();
    ctx.Frames(20);
    EXPECT_FLOAT_EQ(v, 1.0f);
}

TEST_F(TweenTest, RunnerIsRemadeAfterAnEngineReset) {
    float v = 0;
    Tween old = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    ctx.Frames(2);
    // Drops the running tween long before its second is over. The old handle has to report that,
    // and a tween made afterwards has to run as usual.
    Engine::Reset();
    EXPECT_FALSE(old.IsActive());
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    bool done = false;
    Transform* t = GameObject::Create("after")->transform();
    DOMove(t, {1, 2, 3}, 0.25f).OnComplete([&] { done = true; });
    ctx.Seconds(0.3f);
    EXPECT_TRUE(done);
    ExpectNear(t->position(), {1, 2, 3}, 0);
}

TEST_F(TweenTest, RunnerSurvivesSceneLoads) {
    SceneManager::Register("TweenScene", 90, [] { GameObject::Create("scenery"); });
    Transform* t = ctx.Create()->transform();
    // The target must outlive the scene change. Otherwise its tween would end with it, and the
    // test would say nothing about what a load does to running tweens.
    DontDestroyOnLoad(t->gameObject());
    bool done = false;
    DOMove(t, {0, 0, 9}, 0.5f).OnComplete([&] { done = true; });
    SceneManager::LoadSceneAsync("TweenScene");
    ctx.Seconds(0.6f);
    EXPECT_EQ(SceneManager::GetActiveScene()->name(), "TweenScene");
    EXPECT_TRUE(done);
}
}  // namespace

// Level props: the props selector's two versions by mode and by the player
// car's distance (with its check timings), the timed auto-hide, the
// enable mirror, the colliders pinned to the camera's left edge, the held
// items, and the crate stacks the courses and scenes place.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/CourseLayout.h"
#include "content/scenes/World.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDisable.h"
#include "level/GamePlayManager.h"
#include "level/OnenableDisable.h"
#include "level/PropHandler.h"
#include "level/PropsSelector.h"
#include "level/SetColliders.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestContext.h"

namespace {
// A prop with its two versions and a hinge body, and a stand-in for the
// driven car that the gameplay manager hands out.
class Props : public EngineTest {
protected:
    GamePlayManager* gameplay = nullptr;
    GameObject* car = nullptr;
    GameObject* prop = nullptr;
    GameObject* physics = nullptr;
    GameObject* anim = nullptr;
    GameObject* hinge = nullptr;
    PropsSelector* selector = nullptr;

    // Creates the manager before any prop, with a car already in it, so that a selector finds both
    // when it starts. No play scene is loaded.
    void SetUp() override {
        gameplay = ctx.Create("GamePlayManager")->AddComponent<GamePlayManager>();
        GamePlayManager::Instance = gameplay;
        car = ctx.Create("Car");
        gameplay->activePlayerVehicle = car->AddComponent<TVX_CarController>();
    }

    // Built in the given mode; it starts on the next frame.
    void Build(const std::string& mode, float distanceToChange, bool fastCheck) {
        // The mode is set before the selector exists, because the selector's behaviour depends on
        // it.
        PrefsManager::SetGameMode(mode);
        BuildScope scope;
        prop = ctx.Create("Prop");
        physics = ctx.Create("PhysicsObject", prop->transform());
        anim = ctx.Create("AnimationObject", prop->transform());
        // A yaw of 30 gives the pose checks something to find: a physical version that did not
        // copy the pose would stay at 0.
        anim->transform()->SetRotation(Quaternion::Euler(0, 30, 0));
        hinge = ctx.Create("Hinge", prop->transform());
        // The physical version and the hinge begin hidden, so finding them active later proves
        // that the selector switched them on.
        physics->SetActive(false);
        hinge->SetActive(false);
        selector = prop->AddComponent<PropsSelector>();
        selector->distanceToChange = distanceToChange;
        selector->fastCheck = fastCheck;
        selector->PhysicsObject = physics;
        selector->AnimationObject = anim;
        selector->JointRigiodbody = hinge;
    }
    // The prop stays at the origin, so the car's x is also its distance from the prop.
    void CarAt(float distance) { car->transform()->SetPosition(Vector3(distance, 0, 0)); }
    // The status and both objects must agree. A half-finished swap, with both versions shown or
    // both hidden, is neither physical nor animated.
    bool IsPhysical() const {
        return selector->PropsMovementStatus == ObjectStatus::Physics && physics->activeSelf() &&
               !anim->activeSelf();
    }
    bool IsAnimated() const {
        return selector->PropsMovementStatus == ObjectStatus::Animation && anim->activeSelf() &&
               !physics->activeSelf();
    }
    // The distance from the latest check that CheckTimes saw, or -1 before the first one.
    float measured = -1;
    // Seconds (of frames) at which the selector measured the distance during `seconds`.
    std::vector<float> CheckTimes(float seconds) {
        std::vector<float> at;
        // Rounds to whole frames at 60 a second: 9.1 s gives 546 frames and 0.55 s gives 33.
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 1; i <= frames; ++i) {
            // A real distance is not negative, so -1 marks the frame as unmeasured. If the
            // selector has overwritten it after the frame, a check took place: one on frame 180 is
            // recorded as 3.0 s.
            selector->distance = -1;
            ctx.Frames(1);
            if (selector->distance >= 0) {
                at.push_back(static_cast<float>(i) / 60.0f);
                measured = selector->distance;
            }
        }
        return at;
    }
};

TEST_F(Props, OutsideTheArenaThePropIsPhysicalFromTheStartAndStaysSo) {
    for (const std::string& mode : {PrefsManager::CareerMode, PrefsManager::DemolitionMode,
                                    PrefsManager::OpenWorld, PrefsManager::DefaultGameMode}) {
        SCOPED_TRACE(mode);
        CarAt(500);  // far beyond the switching distance
        Build(mode, 50, true);
        ctx.Frames(1);
        EXPECT_TRUE(IsPhysical());
        EXPECT_TRUE(hinge->activeSelf());
        EXPECT_EQ(physics->transform()->eulerAngles().y, anim->transform()->eulerAngles().y)
            << "the physical version takes the animated one's pose";
        // The same marker as in CheckTimes. Ten seconds would hold three checks even at the slow 3
        // s interval, so an untouched -1 means none ran.
        selector->distance = -1;
        ctx.Seconds(10);
        EXPECT_TRUE(IsPhysical()) << "never switches back";
        EXPECT_EQ(selector->distance, -1) << "never measures";
        // Each mode builds its own prop, while the car and the manager are shared by all the
        // rounds.
        Object::DestroyImmediate(prop);
    }
}

TEST_F(Props, InTheArenaTheCheckIntervalFollowsTheDistanceFromTheSwitchingPoint) {
    struct Case {
        float distance;
        // What counts is how far the car is from the switching distance of 50, on either side. At
        // 71 it is 21 off and the checks come every 0.5 s; at 69 it is 19 off and they come every
        // 3 s. The pair 31 and 29 shows the same below 50.
        float interval;  // after the first check, which always comes at 3 s
    } cases[] = {{100, 0.5f}, {71, 0.5f}, {69, 3}, {60, 3}, {31, 3}, {29, 0.5f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        CarAt(c.distance);
        Build(PrefsManager::ArenaMode, 50, true);
        // Long enough for three checks at the slow interval, at 3, 6 and 9 s, which gives two gaps
        // to compare. The fast interval gives thirteen.
        const std::vector<float> at = CheckTimes(9.1f);
        ASSERT_GE(at.size(), 3u);
        // The tolerance is a little more than one frame of 1/60 s, since a check can only fall on
        // a frame.
        EXPECT_NEAR(at[0], 3.0f, 0.02f);
        for (size_t i = 1; i < at.size(); ++i) EXPECT_NEAR(at[i] - at[i - 1], c.interval, 0.02f);
        EXPECT_NEAR(measured, c.distance, 1e-3f);
        EXPECT_TRUE(c.distance < 50 ? IsPhysical() : IsAnimated());
        Object::DestroyImmediate(prop);
    }
}

TEST_F(Props, WithoutFastCheckTheArenaChecksEveryThreeSeconds) {
    // At 200 fast checking would give 0.5 s gaps, so exactly three checks show that the flag is
    // what turns them off.
    CarAt(200);
    Build(PrefsManager::ArenaMode, 50, false);
    const std::vector<float> at = CheckTimes(9.1f);
    ASSERT_EQ(at.size(), 3u);
    EXPECT_NEAR(at[1] - at[0], 3.0f, 0.02f);
    EXPECT_NEAR(at[2] - at[1], 3.0f, 0.02f);
}

TEST_F(Props, InTheArenaThePropSwapsVersionsAtTheNextCheckAndLosesItsHingeOnTheWayBack) {
    CarAt(100);
    Build(PrefsManager::ArenaMode, 50, true);
    // Just past the first check at 3 s. That check, made at distance 100, sets the next one for
    // 3.5 s.
    ctx.Seconds(3.1f);
    ASSERT_TRUE(IsAnimated());

    CarAt(40);
    // Covers 3.1 to 3.65 s, so only the check at 3.5 s falls inside. It measures 40, which is 10
    // from the switching distance, and so puts the next check at 6.5 s.
    const std::vector<float> at = CheckTimes(0.55f);
    ASSERT_EQ(at.size(), 1u) << "the 0.5 s interval set at distance 100";
    EXPECT_TRUE(IsPhysical()) << "turned physical at that check";
    EXPECT_TRUE(hinge->activeSelf());
    EXPECT_EQ(physics->transform()->eulerAngles().y, anim->transform()->eulerAngles().y);

    // A Ref reads as null once its object is destroyed; the raw hinge pointer would dangle and
    // could not be tested.
    Ref<GameObject> hingeRef = hinge;
    CarAt(100);
    ctx.Seconds(3.1f);  // the interval at 40 is 3 s
    EXPECT_TRUE(IsAnimated());
    // The destruction is looked for one frame after the swap, not in the same frame.
    ctx.Frames(1);
    EXPECT_FALSE(hingeRef.get()) << "the hinge body is destroyed";

    CarAt(40);
    // The check at 6.5 s measured 100 and so returned to 0.5 s gaps; the next one falls within
    // this wait.
    ctx.Seconds(0.6f);
    EXPECT_TRUE(IsPhysical()) << "physical again, without the hinge";
}

TEST_F(Props, TheArenaPropMeasuresFromTheCarTheManagerHoldsNow) {
    CarAt(100);
    Build(PrefsManager::ArenaMode, 50, true);
    // Lets the selector start while the first car is still the active one, so a car remembered
    // from the start would be the wrong one by the first check.
    ctx.Frames(1);
    auto* second = ctx.Create("SecondCar");
    second->transform()->SetPosition(Vector3(10, 0, 0));
    // From here on the fixture's car pointer is dead, so CarAt must not be called again in this
    // test.
    Object::DestroyImmediate(car);
    gameplay->activePlayerVehicle = second->AddComponent<TVX_CarController>();
    ctx.Seconds(3.1f);
    EXPECT_TRUE(IsPhysical()) << "the first car is gone; the new one is 10 m away";
    EXPECT_NEAR(selector->distance, 10, 1e-3f);
}

class TimedProps : public EngineTest {};

TEST_F(TimedProps, AutoDisableHidesItsObjectAndDependentAfterAFullWaitEachTimeItIsShown) {
    GameObject* dependent = ctx.Create("Dependent");
    GameObject* go = nullptr;
    {
        BuildScope scope;
        go = ctx.Create("Banner");
        auto* hide = go->AddComponent<AutoDisable>();
        hide->DisableTime = 2;
        hide->DependentObjects = dependent;
    }
    // This wait and the next bracket the 2 s limit: still shown at 1.9 s, hidden by 2.05 s.
    ctx.Seconds(1.9f);
    EXPECT_TRUE(go->activeSelf());
    ctx.Seconds(0.15f);
    EXPECT_FALSE(go->activeSelf());
    EXPECT_FALSE(dependent->activeSelf());

    // Shown again: the full time again, not what was left of an earlier wait.
    dependent->SetActive(true);
    go->SetActive(true);
    ctx.Seconds(1.0f);
    go->SetActive(false);
    go->SetActive(true);
    // By now 2.9 s have passed since the first showing. A wait left running from then would have
    // hidden the object at 2 s, so its being active shows that hiding cancelled it.
    ctx.Seconds(1.9f);
    EXPECT_TRUE(go->activeSelf()) << "hidden and shown 1 s in: waits 2 s from then";
    ctx.Seconds(0.15f);
    EXPECT_FALSE(go->activeSelf());

    // Game time: a pause holds it.
    go->SetActive(true);
    ctx.SetTimeScale(0);
    // Longer than the whole 2 s wait, so a timer running on real time would have hidden the object
    // during the pause.
    ctx.Seconds(5);
    EXPECT_TRUE(go->activeSelf());
    ctx.SetTimeScale(1);
    // The pause added nothing to the wait, so the full 2 s are still to come once the time scale
    // is back at 1.
    ctx.Seconds(2.05f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(TimedProps, AutoDisableWithoutDependentHidesOnlyItself) {
    GameObject* go = nullptr;
    {
        BuildScope scope;
        go = ctx.Create("Flash");
        // DependentObjects is left empty, and that must not keep the object from hiding itself.
        go->AddComponent<AutoDisable>()->DisableTime = 0.5f;
    }
    ctx.Seconds(0.6f);
    EXPECT_FALSE(go->activeSelf());
}

TEST_F(TimedProps, OnenableDisableMirrorsOnlyTheChosenEdges) {
    // An edge that is switched off still has a state set, to show that it is ignored. In the last
    // row onEnableState is false, yet the target, which starts shown, stays shown.
    struct Case {
        const char* what;
        bool useOnEnable, onEnableState, useOnDisable, onDisableState;
        bool startState;
        bool afterEnable, afterDisable;
    } cases[] = {
        {"both edges, show then hide", true, true, true, false, false, true, false},
        {"both edges, inverted", true, false, true, true, true, false, true},
        {"enable edge only", true, true, false, false, false, true, true},
        {"disable edge only", false, true, true, false, true, true, false},
        {"neither", false, false, false, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        GameObject* target = ctx.Create("Target");
        target->SetActive(c.startState);
        GameObject* go = ctx.Create("Mirror");
        // Inactive before the component is added, so that the first enable edge comes from the
        // SetActive below, when all the fields are set.
        go->SetActive(false);
        auto* mirror = go->AddComponent<OnenableDisable>();
        mirror->object_ = target;
        mirror->useOnEnable = c.useOnEnable;
        mirror->onEnableState = c.onEnableState;
        mirror->useOnDisable = c.useOnDisable;
        mirror->onDisableState = c.onDisableState;
        go->SetActive(true);
        EXPECT_EQ(target->activeSelf(), c.afterEnable);
        go->SetActive(false);
        EXPECT_EQ(target->activeSelf(), c.afterDisable);
    }
}

TEST_F(TimedProps, SetCollidersKeepsTheCubesOnTheCameraLeftEdgeAsItMoves) {
    auto* camGo = ctx.Create("Camera");
    auto* cam = camGo->AddComponent<Camera>();
    auto* cube = ctx.Create("Cube");
    auto* cube1 = ctx.Create("Cube1");
    auto* pin = ctx.Create("Pins")->AddComponent<SetColliders>();
    pin->Camera = cam;
    pin->cube = cube;
    pin->cube1 = cube1;
    // Two poses, because a placement worked out only once would pass the first and fail the
    // second. The yaw of 40 tells the camera's own axes from the world's.
    for (Vector3 at : {Vector3(0, 2, 0), Vector3(30, 5, -12)}) {
        camGo->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, 40, 0));
        ctx.Frames(1);
        const Vector3 front = cam->WorldToViewportPoint(cube->transform()->position());
        // In viewport coordinates x 0 is the left edge, y 0.5 is half height, and z is the
        // distance in front of the camera, here 10.
        EXPECT_NEAR(front.x, 0, 1e-3f);
        EXPECT_NEAR(front.y, 0.5f, 1e-3f);
        EXPECT_NEAR(front.z, 10, 1e-3f);
        const Vector3 ahead = camGo->transform()->InverseTransformPoint(cube->transform()->position());
        // Measured in the camera's own space, because the second cube lies 10 behind it, outside
        // the view.
        const Vector3 behind = camGo->transform()->InverseTransformPoint(cube1->transform()->position());
        // A loose bound that only rules out the middle of the view; the exact edge is checked by
        // the viewport x above.
        EXPECT_LT(ahead.x, -1) << "the left edge of the view";
        EXPECT_NEAR(ahead.z, 10, 1e-3f);
        EXPECT_NEAR(behind.z, -10, 1e-3f);
        EXPECT_EQ(pin->cubePos, cube->transform()->position());
        EXPECT_EQ(pin->cubePos1, cube1->transform()->position());
    }
}

TEST_F(TimedProps, PropHandlerShowsAndHidesTheHeldItems) {
    auto* go = ctx.Create("Character");
    auto* pad = ctx.Create("Pad");
    auto* pen = ctx.Create("Pen");
    auto* gun = ctx.Create("Gun");
    // All hidden at first, so an item found active was shown by one of the steps.
    for (auto* item : {pad, pen, gun}) item->SetActive(false);
    auto* hands = go->AddComponent<PropHandler>();
    hands->Pad = pad;
    hands->Pen = pen;
    hands->Gun = gun;
    EXPECT_EQ(PropHandler::Instance.get(), hands);
    struct Step {
        void (PropHandler::*op)();
        // The expected states build up from step to step. The pad and the pen go together, and the
        // gun is independent of them: hiding the pad in the third step leaves the gun out.
        bool pad, pen, gun;
    } steps[] = {{&PropHandler::ActivatePad, true, true, false},
                 {&PropHandler::ActivateGun, true, true, true},
                 {&PropHandler::DeactivatePad, false, false, true},
                 {&PropHandler::DeactivateGun, false, false, false}};
    for (const Step& s : steps) {
        (hands->*s.op)();
        EXPECT_EQ(pad->activeSelf(), s.pad);
        EXPECT_EQ(pen->activeSelf(), s.pen);
        EXPECT_EQ(gun->activeSelf(), s.gun);
    }
    // With the reference empty the call only has to return; there is no state left to compare.
    hands->Gun.reset();
    hands->ActivateGun();  // a missing item is skipped
}

class PlacedProps : public EngineTest {};

TEST_F(PlacedProps, CourseLayoutsReadTheirPropsAndRejectBadOnes) {
    // Left without its closing brace, so that each case can append its own props and close the
    // object itself.
    const std::string head =
        R"({"length": 100, "jumps": 0, "obstacles": 0, "spawn": {"at": [0, 0]},
            "route": [[0, 0, 60], [0, 100, 60]],
            "pieces": [{"type": "finish", "at": [0, 90], "width": 10}, {"type": "end", "at": [0, 100], "width": 10}])";
    content::CourseLayout layout;
    std::string error;
    ASSERT_TRUE(content::ParseCourseLayout(
        head + R"(, "props": [{"at": [6, 40], "yaw": 20}, {"at": [-6, 70], "y": 2}]})", "t.json", layout,
        error))
        << error;
    ASSERT_EQ(layout.props.size(), 2u);
    // "at" holds x and z. Height comes from the separate "y" and is 0 when that is left out, as
    // here; the second prop sets it to 2.
    EXPECT_EQ(layout.props[0].at, Vector3(6, 0, 40));
    EXPECT_EQ(layout.props[0].yaw, 20);
    EXPECT_EQ(layout.props[1].at, Vector3(-6, 2, 70));

    struct Bad {
        const char* props;
        const char* says;
    } bad[] = {{R"("props": {"at": [0, 0]})", "\"props\" must be a list"},
               {R"("props": [[0, 0]])", "props[0]: must be an object"},
               {R"("props": [{"yaw": 0}])", "props[0]: \"at\" is missing"},
               {R"("props": [{"at": [0, 9000]}])", "outside the course area"},
               {R"("props": [{"at": [0, 0], "yaw": 720}])", "\"yaw\" must be from"}};
    for (const Bad& b : bad) {
        SCOPED_TRACE(b.props);
        // Everything but the props is the head that parsed above, so a rejection can only come
        // from the props.
        EXPECT_FALSE(content::ParseCourseLayout(head + ", " + b.props + "}", "t.json", layout, error));
        // Looks for a part of the message, so the wording around it may change, but the index of
        // the bad prop or the name of the key must stay.
        EXPECT_NE(error.find(b.says), std::string::npos) << error;
    }
}

TEST_F(PlacedProps, EveryDemolitionLevelHasCrateStacksThatAreLooseInPlay) {
    RegisterContent();
    // Must come before the levels are instantiated: the selectors go by the mode when they start,
    // and in the arena the stacks would begin as the standing version.
    PrefsManager::SetGameMode(PrefsManager::DemolitionMode);
    for (int k = 1; k <= 5; ++k) {
        const std::string path = "Demolish/Level" + std::to_string(k);
        SCOPED_TRACE(path);
        ASSERT_TRUE(Resources::Exists(path));
        GameObject* level = Instantiate(Resources::Load(path));
        // The selectors choose their version when they start, so the level needs a frame before it
        // is inspected.
        ctx.Frames(1);
        // The true includes inactive objects, so a selector on a hidden one is counted and checked
        // too.
        auto selectors = level->GetComponentsInChildren<PropsSelector>(true);
        EXPECT_GE(selectors.size(), 2u);
        for (auto* s : selectors) {
            EXPECT_EQ(s->PropsMovementStatus, ObjectStatus::Physics);
            GameObject* loose = s->PhysicsObject.get();
            ASSERT_TRUE(loose && loose->activeSelf());
            EXPECT_FALSE(s->AnimationObject.get()->activeSelf());
            EXPECT_FALSE(loose->GetComponentsInChildren<Rigidbody>().empty());
            // The standing version is hidden at this point, so the search must include inactive
            // objects; without the true it could come back empty whatever the version holds.
            EXPECT_TRUE(s->AnimationObject.get()->GetComponentsInChildren<Rigidbody>(true).empty())
                << "the standing version has no rigid bodies";
        }
        // Removed at once, so that each level is looked at without the ones before it.
        Object::DestroyImmediate(level);
    }
}
}  // namespace

// Body panels on their joints (wear, loosening, tearing off, repair) and the
// crash presses hung from their hinges.
#include <cmath>
#include <vector>

#include "content/Content.h"
#include "damage/TVXP_CrashPress.h"
#include "damage/TVXP_CrashPressMy.h"
#include "damage/TVXP_Prop.h"
#include "damage/TVX_DetachablePart.h"
#include "level/PropsSelector.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Joints.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/TestContext.h"

namespace {
using Motion = ConfigurableJointMotion;

// Fixture for panels hung on a car by a ConfigurableJoint. MakePart builds one, the tests hit it
// through OnCollision or move it by hand, and Loose and Swing read the result from the joint and
// the panel's rotation. The car is shared by all panels of a test, and panels made in the same
// test start at the same place.
class PanelTest : public EngineTest {
protected:
    void SetUp() override {
        auto* go = ctx.Create("Car");
        go->AddComponent<BoxCollider>()->size = Vector3(2, 1, 4);
        car = go->AddComponent<Rigidbody>();
        // A kinematic car holds still as the joint's fixed end, so what moves in a test is the
        // panel. The test about speed turns this off.
        car->isKinematic = true;
    }

    // A 10 kg panel 1 m over the car's middle, its joint swinging about x or y once loose.
    TVX_DetachablePart* MakePart(DetachablePartType type, bool swingAboutY = false, bool withJoint = true) {
        BuildScope scope;  // fields first, then the part wakes, as in a scene
        auto* go = ctx.Create("Panel", car->transform());
        go->transform()->SetLocalPosition(start);
        go->AddComponent<BoxCollider>()->size = Vector3(1.6f, 0.04f, 1.2f);
        go->AddComponent<Rigidbody>()->mass = 10;
        if (withJoint) {
            auto* j = go->AddComponent<ConfigurableJoint>();
            j->connectedBody = car;
            // The anchor lies at the rear edge of the panel, half of its 1.2 length from the
            // middle, so a loose panel turns about that edge like a lid.
            j->anchor = Vector3(0, 0, -0.6f);
            j->xMotion = j->yMotion = j->zMotion = Motion::Locked;
            // These are the motions the joint is to have once the panel is loose. After the part
            // has woken, the tests find the joint locked, and a hit that takes strength to 50 or
            // less brings the limited axis back.
            j->angularXMotion = swingAboutY ? Motion::Locked : Motion::Limited;
            j->lowAngularXLimit.limit = -50;
            j->highAngularXLimit.limit = 50;
            j->angularYMotion = swingAboutY ? Motion::Limited : Motion::Locked;
            j->angularYLimit.limit = 60;
            j->angularZMotion = Motion::Locked;
        }
        auto* part = go->AddComponent<TVX_DetachablePart>();
        // The type is set while the BuildScope is still open, so it is in place when the part
        // wakes.
        part->partType = type;
        return part;
    }

    // The angle in degrees between the panel's rotation and the car's, whatever the axis: 0 is
    // shut. The joint limits of 50 and 60 bound it.
    static float Swing(TVX_DetachablePart* p) {
        return Quaternion::Angle(Quaternion::identity(), p->transform()->localRotation());
    }
    // One limited axis is enough, as MakePart frees either x or y. A panel with no joint, such as
    // one torn off, reads as not loose.
    static bool Loose(TVX_DetachablePart* p) {
        auto* j = p->GetComponent<ConfigurableJoint>();
        return j && (j->angularXMotion == Motion::Limited || j->angularYMotion == Motion::Limited);
    }

    Rigidbody* car = nullptr;
    // The panel's place in the car's space. The tests measure a knocked panel's distance from it,
    // and a repaired panel has to return to it.
    const Vector3 start{0, 1, 1.5f};
};

TEST_F(PanelTest, TwoFullHitsLoosenThenTearOffAPanelThatHidesFiveSecondsLater) {
    TVX_DetachablePart* hood = MakePart(DetachablePartType::Hood);
    ctx.Seconds(0.5f);
    EXPECT_FLOAT_EQ(hood->strength, 60);
    EXPECT_LT(Swing(hood), 1.0f) << "locked at start, gravity does not move it";

    // A hit costs 5 points of strength per unit: 6 takes 30, so 60 becomes 30. That is below the
    // loose point of 50, and the joint is freed.
    hood->OnCollision(6);
    EXPECT_FLOAT_EQ(hood->strength, 30);
    EXPECT_FALSE(hood->broken);
    EXPECT_TRUE(Loose(hood));
    // Gravity needs some time to turn the freed panel. The 20 degrees asked for lie well inside
    // the limit of 50.
    ctx.Seconds(1);
    EXPECT_GT(Swing(hood), 20.0f) << "a loose hood flaps within its limits";
    EXPECT_EQ(hood->transform()->parent(), car->transform());

    // The second hit takes the other 30. At zero the panel breaks off and loses its parent within
    // the same call.
    hood->OnCollision(6);
    EXPECT_TRUE(hood->broken);
    EXPECT_FLOAT_EQ(hood->strength, 0);
    EXPECT_EQ(hood->transform()->parent(), nullptr) << "a free body in the world";
    // The joint is looked for a frame later, so that a destroy that waits for the end of the frame
    // has been carried out.
    ctx.Frames(1);
    EXPECT_EQ(hood->GetComponent<ConfigurableJoint>(), nullptr);
    // The car drives off; a free panel stays behind.
    car->transform()->SetPosition(Vector3(10, 0, 0));
    ctx.Seconds(0.5f);
    EXPECT_LT(std::fabs(hood->transform()->position().x), 1.0f);
    // 0.5 + 4.3 s puts this at 4.8 s after the tear, when the panel must still show. The 0.3 s
    // below leads to 5.1 s, past the five.
    ctx.Seconds(4.3f);
    EXPECT_TRUE(hood->gameObject()->activeSelf());
    ctx.Seconds(0.3f);
    EXPECT_FALSE(hood->gameObject()->activeSelf());
}

TEST_F(PanelTest, WearFollowsTheHitSize) {
    const struct {
        float amount;
        float strength;
        bool loose, broken;
    } cases[] = {
        {1, 55, false, false},                        // above the loose point
        {2, 50, true, false},                         // at it
        {6, 30, true, false},  {12, 0, false, true},  // all 60 in one hit: off at once
        {40, 0, false, true},                         // never below zero
    };
    // Strength is 60 less 5 times the hit, held at zero: 1 leaves 55, 2 leaves 50, 6 leaves 30, 12
    // leaves 0, and 40 would give -140 but also ends at 0. Each row takes a new panel, since wear
    // adds up. No frame runs in between, so the panels lying in one place don't push each other.
    for (const auto& c : cases) {
        TVX_DetachablePart* p = MakePart(DetachablePartType::Trunk);
        p->OnCollision(c.amount);
        EXPECT_FLOAT_EQ(p->strength, c.strength) << c.amount;
        EXPECT_EQ(p->broken, c.broken) << c.amount;
        // A torn panel gives up its joint, so looseness is compared just for those still hanging.
        if (!c.broken) {
            EXPECT_EQ(Loose(p), c.loose) << c.amount;
        }
    }
}

TEST_F(PanelTest, LooseHoodsAndDoorsSwingOpenWithSpeedOtherPanelsDoNot) {
    // Without gravity, a swing must come from the drive and not from the panel's weight. The car
    // becomes dynamic so that it can have a speed.
    Physics::gravity = Vector3();
    car->isKinematic = false;
    car->mass = 1000;
    const struct {
        DetachablePartType type;
        bool aboutY;
        bool swings;
    } cases[] = {
        {DetachablePartType::Hood, false, true},
        {DetachablePartType::Door, true, true},
        {DetachablePartType::Trunk, false, false},
        {DetachablePartType::Bumper_F, true, false},
    };
    // All four types are freed by the same hit, and each joint has one axis free to turn. The rows
    // that must stay under 1 degree thus show that speed leaves those types alone, not that their
    // joint holds them.
    for (const auto& c : cases) {
        TVX_DetachablePart* p = MakePart(c.type, c.aboutY);
        p->OnCollision(4);  // 60 -> 40: loose
        // Car and panel get the same speed. Otherwise the joint would jerk the panel along, and
        // that jerk could turn it.
        car->SetVelocity(Vector3(0, 0, 15));
        p->rigid.get()->SetVelocity(Vector3(0, 0, 15));
        ctx.Seconds(0.5f);
        if (c.swings) {
            EXPECT_GT(Swing(p), 10.0f) << static_cast<int>(c.type);
        } else {
            EXPECT_LT(Swing(p), 1.0f) << static_cast<int>(c.type);
        }
        // The panel goes at once, so that the next one isn't built inside it.
        Object::DestroyImmediate(p->gameObject());
    }
}

TEST_F(PanelTest, APanelKnockedFiveUnitsFromItsPlaceTearsOffAndIsGoneTwoSecondsLater) {
    TVX_DetachablePart* nearly = MakePart(DetachablePartType::Door);
    TVX_DetachablePart* p = MakePart(DetachablePartType::Door);
    // The two panels frame the limit: 4.9 units from the start holds, exactly 5 tears off.
    nearly->transform()->SetLocalPosition(start + Vector3(0, 0, 4.9f));
    p->transform()->SetLocalPosition(start + Vector3(0, 0, 5));
    // Switched off beforehand, so that the check below can tell that tearing off turns the
    // collider on.
    p->partCollider.get()->enabled = false;
    // Update is called by hand, with no frame before it. In a frame the physics could pull the
    // panels back towards their joints and change the distance being tested.
    nearly->Update();
    p->Update();
    EXPECT_FALSE(nearly->broken);
    EXPECT_TRUE(p->broken);
    EXPECT_TRUE(p->partCollider.get()->enabled);
    EXPECT_EQ(p->transform()->parent(), nullptr);
    // The Ref reads as null once the object is destroyed. This panel is destroyed after 2 s,
    // between 1.9 and 2.1, whereas one worn off by hits is switched off after 5 s and can be
    // repaired.
    Ref<GameObject> torn = p->gameObject();
    ctx.Seconds(1.9f);
    EXPECT_TRUE(torn.get());
    ctx.Seconds(0.2f);
    EXPECT_FALSE(torn.get());
}

TEST_F(PanelTest, BrokenOrDisabledPanelsIgnoreHits) {
    TVX_DetachablePart* off = MakePart(DetachablePartType::Hood);
    // The tests call OnCollision directly, so the part itself has to look at `enabled`; nothing
    // filters the call for it.
    off->enabled = false;
    off->OnCollision(6);
    EXPECT_FLOAT_EQ(off->strength, 60);
    EXPECT_FALSE(Loose(off));

    TVX_DetachablePart* torn = MakePart(DetachablePartType::Hood);
    // Detaching by command leaves the strength at 60. That it is still 60 after the next hit shows
    // that the broken state stops the wear.
    torn->DetachPartOnCommand();
    torn->OnCollision(6);
    EXPECT_FLOAT_EQ(torn->strength, 60);
}

TEST_F(PanelTest, RepairRebuildsTheJointOfATornPanelFromTheCapturedSettings) {
    TVX_DetachablePart* hood = MakePart(DetachablePartType::Hood);
    ctx.Frames(1);
    // 12 times 5 is the whole 60, so the panel is off at once. The 6 s that follow take it past
    // the moment at which it is switched off.
    hood->OnCollision(12);
    ctx.Seconds(6);
    ASSERT_FALSE(hood->gameObject()->activeSelf());

    hood->OnRepair();
    EXPECT_TRUE(hood->gameObject()->activeSelf());
    EXPECT_FALSE(hood->broken);
    EXPECT_FLOAT_EQ(hood->strength, 60);
    EXPECT_EQ(hood->addTorqueAfterLoose, Vector3(-3, 0, 0));
    // The old joint went with the tear, so this one is newly made. Joint() must hand out the new
    // component and not the earlier one.
    auto* j = hood->GetComponent<ConfigurableJoint>();
    ASSERT_TRUE(j);
    EXPECT_EQ(hood->Joint(), j);
    EXPECT_EQ(j->connectedBody.get(), car);
    EXPECT_EQ(hood->transform()->parent(), car->transform());
    // Directly after the repair the place must be exact to 1e-4. After a second of physics 0.02 is
    // allowed, for the give of a joint under load.
    EXPECT_LT(Vector3::Distance(hood->transform()->localPosition(), start), 1e-4f);
    EXPECT_EQ(j->angularXMotion, Motion::Locked) << "locked again, as at start";

    ctx.Seconds(1);
    EXPECT_LT(Vector3::Distance(hood->transform()->localPosition(), start), 0.02f) << "the joint holds it";
    EXPECT_LT(Swing(hood), 1.0f);
    hood->OnCollision(6);
    EXPECT_TRUE(Loose(hood)) << "and it wears as a new one";
}

TEST_F(PanelTest, APanelWithoutAJointWarnsAndTakesNoDamage) {
    TVX_DetachablePart* p = MakePart(DetachablePartType::Door, false, false);
    // The warning is there as soon as MakePart returns, so it comes from the part's waking. The
    // part then disables itself, and a hit of 12, enough to tear off a whole panel, does nothing.
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "Configurable Joint not found for Panel!"));
    EXPECT_FALSE(p->enabled);
    p->OnCollision(12);
    EXPECT_FALSE(p->broken);
}

// Fixture for the crash presses. MakePress builds one under a parent and lets the test set its
// fields before it wakes; Pushes then runs time and lists the sudden changes in its vertical
// speed, from which the tests read the direction and the pauses of a cycle.
class PressTest : public EngineTest {
protected:
    // Without gravity the vertical speed changes through the press's own pushes alone, and a press
    // between two pushes keeps its speed.
    void SetUp() override { Physics::gravity = Vector3(); }

    // A 1 kg press under a parent; `configure` sets its fields before it wakes.
    template <class Fn>
    TVXP_CrashPress* MakePress(bool withJoint, Fn configure) {
        BuildScope scope;
        // The press needs a parent, because its hinge is made beside it under the same one.
        auto* parent = ctx.Create("Hazards");
        auto* go = ctx.Create("Press", parent->transform());
        go->transform()->SetPosition(Vector3(0, 3, 0));
        go->AddComponent<BoxCollider>();
        go->AddComponent<Rigidbody>()->mass = 1;
        if (withJoint) go->AddComponent<ConfigurableJoint>();
        auto* press = go->AddComponent<TVXP_CrashPress>();
        auto* point = ctx.Create("HingePoint", go->transform());
        point->transform()->SetPosition(Vector3(0, 6, 0));
        press->hingePoint = point->transform();
        // A push of 10 on the 1 kg body changes its speed by 10, which is the figure the tests
        // look for.
        press->Force = 10;
        configure(*press);
        return press;
    }

    // Times at which the press's upward speed jumped, each with the speed after it.
    struct Push {
        float t, v;
    };
    // Frames are stepped one at a time and the speed compared with that of the frame before.
    // `last` starts at 0, so the press has to be at rest when this is called. The time noted is
    // that of the frame's start, up to one frame early, which the tests' tolerance of 0.05 s
    // covers.
    std::vector<Push> Pushes(TVXP_CrashPress* press, float seconds) {
        std::vector<Push> out;
        float last = 0, t = 0;
        for (; t < seconds; t += TestContext::kFrame) {
            ctx.Frames(1);
            const float v = press->rigid.get()->velocity().y;
            // A push changes the speed by 10 in one frame and passes the bound of 5; a slow gain
            // in speed does not.
            if (std::fabs(v - last) > 5) out.push_back({t, v});
            last = v;
        }
        return out;
    }
};

TEST_F(PressTest, HangsOnAHiddenKinematicHingeHandedToThePropsSelector) {
    auto* selector = ctx.Create("Props")->AddComponent<PropsSelector>();
    TVXP_CrashPress* press = MakePress(true, [&](TVXP_CrashPress& p) { p.propsSelector = selector; });
    GameObject* hinge = press->hinge.get();
    ASSERT_TRUE(hinge);
    EXPECT_EQ(hinge->name, "Hinge_Press");
    EXPECT_EQ(hinge->transform()->position(), Vector3(0, 6, 0));
    EXPECT_EQ(hinge->transform()->parent(), press->transform()->parent());
    auto* body = hinge->GetComponent<Rigidbody>();
    ASSERT_TRUE(body);
    EXPECT_TRUE(body->isKinematic);
    EXPECT_FALSE(body->useGravity);
    auto* j = press->GetComponent<ConfigurableJoint>();
    EXPECT_EQ(j->connectedBody.get(), body);
    // The zero anchor on the next line puts the joint's end at the hinge's origin. It is kept
    // because the joint does not work out its own.
    EXPECT_FALSE(j->autoConfigureConnectedAnchor);
    EXPECT_EQ(j->connectedAnchor, Vector3());
    EXPECT_EQ(selector->JointRigiodbody.get(), hinge);

    // Without a joint there is nothing to hang up, and the press says so in the log.
    MakePress(false, [](TVXP_CrashPress&) {});
    EXPECT_TRUE(ctx.log().Contains("Configurable Joint of the Press not found!"));
}

TEST_F(PressTest, ScriptedCyclePushesDownThenUpWithItsPauses) {
    const struct {
        bool sequence;
        float downToUp, upToDown;
    } cases[] = {{true, 0.5f, 1}, {false, 1, 5}};
    // With a sequence the pushes are due at 2 s, 2.5 s and 3.5 s. Without one the first comes
    // after a random wait w of up to 5 s, the others at w + 1 and w + 6.
    for (const auto& c : cases) {
        TVXP_CrashPress* press = MakePress(false, [&](TVXP_CrashPress& p) {
            p.UseDefultPress = false;
            p.WithSequence = c.sequence;
            p.SequenceTime = 2;
        });
        // 13 s hold the first three pushes even at the longest wait, where the third comes at 5 +
        // 1 + 5 = 11 s.
        const std::vector<Push> pushes = Pushes(press, 13);
        ASSERT_GE(pushes.size(), 3u) << c.sequence;
        EXPECT_NEAR(pushes[0].v, -10, 0.1f) << "down first";
        // The push up is as strong as the one down, so it brings the press from -10 to a stop and
        // does not send it upwards.
        EXPECT_NEAR(pushes[1].v, 0, 0.1f) << "then up";
        EXPECT_NEAR(pushes[2].v, -10, 0.1f);
        if (c.sequence) {
            EXPECT_NEAR(pushes[0].t, 2, 0.05f) << "after SequenceTime";
        } else {
            EXPECT_LE(pushes[0].t, 5.05f) << "after a random wait of up to 5 s";
        }
        EXPECT_NEAR(pushes[1].t - pushes[0].t, c.downToUp, 0.05f) << c.sequence;
        EXPECT_NEAR(pushes[2].t - pushes[1].t, c.upToDown, 0.05f) << c.sequence;
        // Destroying the parent takes both the press and anything made beside it, so the next row
        // starts with an empty scene.
        Object::DestroyImmediate(press->transform()->parent()->gameObject());
    }
}

TEST_F(PressTest, TriggerPressPunchesUpThenDownOnlyForThePlayersCar) {
    TVXP_CrashPress* press = MakePress(false, [](TVXP_CrashPress& p) {
        p.UseDefultPress = false;
        p.Ontrigger = true;
    });
    auto* other = ctx.Create("Ai");
    other->layer = 0;
    press->OnTriggerEnter(*other->AddComponent<BoxCollider>());
    // Six seconds are longer than the random wait of up to 5 s, so a scripted cycle would have
    // shown itself by now. The press is also still at rest, as the next call of Pushes needs.
    EXPECT_TRUE(Pushes(press, 6).empty()) << "no scripted cycle, and nothing for other layers";

    auto* player = ctx.Create("Player");
    player->layer = 8;
    press->OnTriggerEnter(*player->AddComponent<BoxCollider>());
    const std::vector<Push> pushes = Pushes(press, 2);
    ASSERT_EQ(pushes.size(), 2u);
    // Here the order is turned round: up to 10 first, then half a second later down again to 0.
    EXPECT_NEAR(pushes[0].v, 10, 0.1f);
    EXPECT_NEAR(pushes[1].v, 0, 0.1f);
    EXPECT_NEAR(pushes[1].t - pushes[0].t, 0.5f, 0.05f);
}

TEST_F(PressTest, ContinuousPressAcceleratesAlongASine) {
    TVXP_CrashPress* press = MakePress(false, [](TVXP_CrashPress& p) {
        p.length = 2;
        p.speed = 3;
        // The press hasn't woken yet when its fields are set, so its body is fetched by hand here
        // to change the mass.
        p.rigid = p.GetComponent<Rigidbody>();
        p.rigid.get()->mass = 5;  // an acceleration: the mass must not matter
    });
    // v(t) = length / speed * (1 - cos(speed t)), largest at t = pi / speed.
    ctx.Seconds(3.14159f / 3);
    // At the peak the speed is 2 * length / speed = 2 * 2 / 3, about 1.33. Were it applied as a
    // force, the mass of 5 would leave a fifth of that, about 0.27.
    EXPECT_NEAR(press->rigid.get()->velocity().y, 2 * 2.0f / 3, 0.05f);
}

// The career courses' presses: both kinds of head move, and never low enough to reach a car's roof.
TEST_F(EngineTest, CoursePressesMoveHighAboveTheRoad) {
    RegisterContent();
    for (const char* course : {"Career/Level2", "Career/Level3"}) {
        GameObject* level = Instantiate(Resources::Load(course));
        ASSERT_TRUE(level) << course;
        std::vector<TVXP_CrashPress*> presses = level->GetComponentsInChildren<TVXP_CrashPress>();
        ASSERT_FALSE(presses.empty()) << course;
        // The bounds start beyond any real height, so the first frame sets both of them for each
        // press.
        std::vector<float> low(presses.size(), 1e9f), high(presses.size(), -1e9f);
        // 720 frames, 12 s at 60 a second, to see the heads through their movement. A shorter run
        // could miss the lowest point of a press that starts late.
        for (int f = 0; f < 12 * 60; ++f) {
            ctx.Frames(1);
            for (size_t i = 0; i < presses.size(); ++i) {
                const float y = presses[i]->transform()->localPosition().y;
                low[i] = std::min(low[i], y);
                high[i] = std::max(high[i], y);
            }
        }
        for (size_t i = 0; i < presses.size(); ++i) {
            EXPECT_TRUE(presses[i]->hinge.get()) << course;
            EXPECT_GT(high[i] - low[i], 0.5f) << course << " press " << i << " moves";
            // Half a unit is taken off the lowest height of the press's origin, so that origin may
            // not come below 6.5.
            EXPECT_GT(low[i] - 0.5f, 6.0f)
                << course << " press " << i << " stays above the cars and their cameras";
        }
        Object::DestroyImmediate(level);
    }
}

TEST_F(EngineTest, WavePressForceByWaveType) {
    // A straight climb from 0 at 0 s to 4 at 2 s, so a wrong point on the curve shows as a wrong
    // value.
    AnimationCurve ramp({{0, 0}, {2, 4}});
    const struct {
        ForceWaveType type;
        float time, expected;
    } cases[] = {
        {ForceWaveType::Sin, 0.5f, 3 * std::sin(1.0f)},
        {ForceWaveType::Cos, 0.5f, 3 * std::cos(1.0f)},
        {ForceWaveType::Tan, 0.5f, 3 * std::atan(1.0f)},
        // t * speed = 5 wraps to 1 on a 2 s curve: halfway up the ramp.
        {ForceWaveType::CustomCurve, 2.5f, 3 * ramp.Evaluate(1)},
    };
    // Each result is length 3 times the wave at time * speed. The first three rows take 0.5 * 2 =
    // 1 as the angle; the row tagged Tan holds the arctangent, so it expects 3 * atan(1), about
    // 2.36.
    for (const auto& c : cases) {
        auto* press = ctx.Create("Wave")->AddComponent<TVXP_CrashPressMy>();
        press->ForceWaveType = c.type;
        press->CustomCurve = ramp;
        press->length = 3;
        press->speed = 2;
        // The clock is set by hand and the force worked out directly after it. A frame in between
        // would move the time on.
        Time::time = c.time;
        press->CalculateForceToApply();
        EXPECT_NEAR(press->ForcetoApply, c.expected, 1e-4f) << static_cast<int>(c.type);
    }
    // This checks the test's own sample: halfway up, the ramp is near 2, so a time that stuck at
    // the curve's end, with 4, would fail the last row.
    EXPECT_NEAR(ramp.Evaluate(1), 2, 0.5f) << "the wrapped point is inside the ramp, not its end";
}

TEST_F(EngineTest, PropGoesToSleepWhenEnabled) {
    auto* go = ctx.Create("Crate");
    go->AddComponent<BoxCollider>();
    auto* body = go->AddComponent<Rigidbody>();
    // The body lives through a frame before the prop is added, and none follows. The sleep must
    // therefore come from the prop's own start and not from the body settling down.
    ctx.Frames(1);
    go->AddComponent<TVXP_Prop>();
    EXPECT_TRUE(body->IsSleeping());
}
}  // namespace

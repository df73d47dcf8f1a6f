// Clips that move their object, and call operations at set times.
#include <string>
#include <vector>

#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "tests/support/TestContext.h"

namespace {
// Keeps the names in the order they were sent, so a test can compare the whole sequence and not
// just a count.
class Listener : public Behaviour {
public:
    std::vector<std::string> heard;
    bool OnMessage(std::string_view name) override {
        // The view is copied into a string of its own, so the log does not depend on how long the
        // caller's text lives.
        heard.emplace_back(name);
        return true;
    }
};

TEST_F(EngineTest, AClipMovesItsObjectAndAChildAlongItsCurves) {
    auto* clip = AnimationClip::Named("Tests/Recoil", 1);
    clip->SetCurve("", AnimatedProperty::LocalPositionZ,
                   {Keyframe(0, 0), Keyframe(0.5f, -1, -2, -2), Keyframe(1, -2)});
    clip->SetCurve("Arm/Fist", AnimatedProperty::LocalScaleY, {Keyframe(0, 1), Keyframe(1, 3)});
    clip->SetCurve("Arm/Fist", AnimatedProperty::LocalEulerX, {Keyframe(0, 0), Keyframe(1, 30)});
    // Set again: the curve is replaced, not added.
    clip->SetCurve("", AnimatedProperty::LocalPositionZ, {Keyframe(0, 0), Keyframe(1, -2)});
    // Four SetCurve calls leave three curves: path and property together name a curve, so the two
    // on "Arm/Fist" both stay.
    EXPECT_EQ(clip->curves().size(), 3u);

    auto* go = ctx.Create("Cannon");
    go->transform()->SetLocalPosition(Vector3(4, 1, 0));
    auto* arm = ctx.Create("Arm", go->transform());
    auto* fist = ctx.Create("Fist", arm->transform());
    auto* anim = go->AddComponent<Animation>();
    anim->clip = clip;
    anim->AddClip(clip);
    anim->playAutomatically = false;
    EXPECT_EQ(go->transform()->localPosition().z, 0) << "nothing moves before it plays";
    anim->Play();
    // Half of the one-second clip: z is halfway from 0 to -2, the scale halfway from 1 to 3, the
    // angle halfway from 0 to 30.
    ctx.Seconds(0.5f);
    const Vector3 p = go->transform()->localPosition();
    EXPECT_NEAR(p.z, -1, 0.05f);
    EXPECT_EQ(p.x, 4) << "what the clip has no curve for stays";
    EXPECT_EQ(p.y, 1);
    EXPECT_NEAR(fist->transform()->localScale().y, 2, 0.05f);
    EXPECT_NEAR(fist->transform()->localEulerAngles().x, 15, 0.5f);
    // 1.1 s in all, past the clip's end. The tight tolerance below needs the end pose itself, not
    // the last frame sampled before it.
    ctx.Seconds(0.6f);
    EXPECT_FALSE(anim->isPlaying());
    EXPECT_NEAR(go->transform()->localPosition().z, -2, 1e-5f) << "a clip played once ends on its last pose";
}

TEST_F(EngineTest, ClipEventsCallTheirOperationOncePerPass) {
    // The loop row ends at 2.2 s: two whole passes, then the third's "Start" at 2.0. Its "Strike"
    // would be due at 2.3, so it is not heard.
    const struct {
        WrapMode wrap;
        float seconds;
        std::vector<std::string> heard;
    } rows[] = {
        {WrapMode::Once, 1.2f, {"Start", "Strike", "End"}},
        {WrapMode::Loop, 2.2f, {"Start", "Strike", "End", "Start", "Strike", "End", "Start"}},
    };
    auto* clip = AnimationClip::Named("Tests/Punch", 1);
    clip->AddEvent(0, "Start");
    clip->AddEvent(0.3f, "Strike");
    clip->AddEvent(1, "End");
    clip->AddEvent(0.3f, "Strike");  // content built twice adds nothing twice
    ASSERT_EQ(clip->events().size(), 3u);
    for (const auto& row : rows) {
        auto* go = ctx.Create("Puncher");
        auto* listener = go->AddComponent<Listener>();
        auto* anim = go->AddComponent<Animation>();
        anim->AddClip(clip);
        anim->wrapMode = row.wrap;
        anim->Play("Tests/Punch");
        ctx.Seconds(row.seconds);
        EXPECT_EQ(listener->heard, row.heard) << static_cast<int>(row.wrap);
    }
}

TEST_F(EngineTest, AnAnimatorStateMovesItsObjectWhileTheAnimatorIsOn) {
    auto* walk = AnimationClip::Named("Tests/Walk", 1);
    walk->SetCurve("Leg", AnimatedProperty::LocalEulerX,
                   {Keyframe(0, 0), Keyframe(0.5f, 20), Keyframe(1, 0)});
    auto* dummy = ctx.Create("Dummy");
    auto* leg = ctx.Create("Leg", dummy->transform());
    auto* animator = dummy->AddComponent<Animator>();
    animator->AddState("Walk", 1, true, walk);
    // The curve peaks here, at 0.5 s.
    ctx.Seconds(0.5f);
    EXPECT_NEAR(leg->transform()->localEulerAngles().x, 20, 1);
    animator->enabled = false;
    // Had the state gone on to 0.8 s, the leg would be well on its way back to 0, so an angle
    // still near 20 shows that it stopped.
    ctx.Seconds(0.3f);
    EXPECT_NEAR(leg->transform()->localEulerAngles().x, 20, 1) << "switched off, it moves nothing";
}
}  // namespace

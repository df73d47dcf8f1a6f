// The planar mirror: its matrices against worked cases, the water shader's
// level of detail, the reflection camera's brackets and limiter, the shared
// texture when one of two mirrors goes, and the tuning overlay.
#include <memory>
#include <string>
#include <vector>

#include "effects/FrameCount.h"
#include "effects/MirrorReflection.h"
#include "effects/ReflectionCamLimiter.h"
#include "effects/ReflectionCameraControl.h"
#include "platform/Camera.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Light.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/RenderSnapshot.h"
#include "platform/RenderTexture.h"
#include "tests/support/TestContext.h"

namespace {
void ExpectNear(Vector3 got, Vector3 want, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

class Mirror : public EngineTest {
protected:
    Camera* viewer = nullptr;

    // The viewer stands 5 above the water and looks 20 degrees down, so its line of sight meets y
    // = 0 about 13.7 units ahead, near z = 3.7. The aspect is fixed so that the projection checks
    // do not depend on the window's shape.
    void SetUp() override {
        auto* go = ctx.Create("Main Camera");
        go->tag = "MainCamera";
        go->transform()->SetPosition({0, 5, -10});
        go->transform()->SetEulerAngles({20, 0, 0});
        viewer = go->AddComponent<Camera>();
        viewer->SetAspect(16.0f / 9.0f);
    }
    MirrorReflection* Water(const std::string& name, Vector3 at, Vector3 euler = {}) {
        auto* go = ctx.Create(name);
        // The mask checks in the tests test bit 4, which is this layer; the two have to change
        // together.
        go->layer = 4;
        go->transform()->SetPosition(at);
        go->transform()->SetEulerAngles(euler);
        // Each water gets its own material, so tests with two mirrors can tell which one received
        // a texture.
        go->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>("Water")};
        return go->AddComponent<MirrorReflection>();
    }
    // Only cameras carrying a ReflectionCameraControl are counted, which leaves the viewer out.
    static int MirrorCameras() {
        int n = 0;
        for (auto* c : Camera::allCameras()) n += c->GetComponent<ReflectionCameraControl>() != nullptr;
        return n;
    }
};

TEST_F(Mirror, ReflectionAndObliqueMatricesMatchWorkedCases) {
    // The plane y = 2.1 (normal up, d = -2.1): y' = 4.2 - y.
    const Matrix4x4 r = MirrorReflection::CalculateReflectionMatrix({0, 1, 0, -2.1f});
    // Here y = 5 becomes 4.2 - 5 = -0.8, while x and z stay as they are.
    ExpectNear(r.MultiplyPoint({3, 5, -1}), {3, -0.8f, -1}, "mirrored point");
    ExpectNear(r.MultiplyPoint({0, 2.1f, 7}), {0, 2.1f, 7}, "point on the plane stays");
    EXPECT_FLOAT_EQ(r(1, 3), 4.2f);

    // 90 degrees, aspect 1, near 1, far 100; the plane z = -2 facing away
    // from the eye: q = (1, 1, -1, 0.01), c = plane * 2 / 0.98.
    const Matrix4x4 p = Matrix4x4::Perspective(90, 1, 1, 100);
    // The plane is first dotted with q: 1 - 2 * 0.01 = 0.98. That makes c = (0, 0, -2.040816,
    // -4.081633), and subtracting the projection's last row (0, 0, -1, 0) gives the new depth row,
    // with -1.040816 and -4.081633. The other three rows must come through unchanged, so the
    // picture's x and y do not shift.
    const Matrix4x4 o = MirrorReflection::CalculateObliqueMatrix(p, {0, 0, -1, -2});
    EXPECT_NEAR(o(2, 0), 0, 1e-5f);
    EXPECT_NEAR(o(2, 1), 0, 1e-5f);
    EXPECT_NEAR(o(2, 2), -1.040816f, 1e-4f);
    EXPECT_NEAR(o(2, 3), -4.081633f, 1e-4f);
    for (int row : {0, 1, 3})
        for (int col = 0; col < 4; ++col) EXPECT_EQ(o(row, col), p(row, col)) << row << "," << col;
    // A point on the clip plane lands on the near plane.
    const Vector4 onPlane = o * Vector4(0.7f, -0.3f, -2, 1);
    EXPECT_NEAR(onPlane.z / onPlane.w, -1, 1e-4f);
}

TEST_F(Mirror, TheWaterReceivesTheTextureAndAProjectionOntoIt) {
    MirrorReflection* water = Water("Pond", {0, 0, 0});
    // An uneven scale shows whether the matrix allows for it: the points tested below are world
    // points multiplied by (2, 1, 2) first.
    water->transform()->SetLocalScale({2, 1, 2});
    ctx.Frames(1);
    Material& mat = *water->oceanMaterial;
    // An assertion that ends the test is needed here, because the texture is dereferenced two
    // lines further on.
    ASSERT_TRUE(MirrorReflection::m_ReflectionTexture);
    EXPECT_EQ(mat.GetRenderTexture("_ReflectionTex"), MirrorReflection::m_ReflectionTexture);
    const RenderTexture& tex = *MirrorReflection::m_ReflectionTexture;
    EXPECT_EQ(tex.width, 512);
    EXPECT_EQ(tex.depth, 16);
    EXPECT_TRUE(tex.isPowerOfTwo && tex.dontSave && tex.IsCreated());
    EXPECT_EQ(tex.name, "__MirrorReflection" + std::to_string(water->GetInstanceID()));
    // "_ProjMatrix" takes water-scaled points to the camera's view in 0..1:
    // the point the camera looks at comes out in the middle.
    const Matrix4x4 proj = mat.GetMatrix("_ProjMatrix");
    const Vector3 ahead = viewer->transform()->position() + viewer->transform()->forward() * 30;
    const Vector4 h = proj * Vector4(ahead.x * 2, ahead.y * 1, ahead.z * 2, 1);
    EXPECT_NEAR(h.x / h.w, 0.5f, 1e-3f);
    EXPECT_NEAR(h.y / h.w, 0.5f, 1e-3f);
    // The middle alone would also come out right with a wrong field of view or aspect, so a corner
    // of the view is checked too and has to land on (1, 1).
    const Vector3 corner = viewer->ViewportToWorldPoint({1, 1, 30});
    const Vector4 hc = proj * Vector4(corner.x * 2, corner.y, corner.z * 2, 1);
    EXPECT_NEAR(hc.x / hc.w, 1, 1e-3f);
    EXPECT_NEAR(hc.y / hc.w, 1, 1e-3f);

    Camera* refl = water->m_ReflectionCamera.get();
    ASSERT_NE(refl, nullptr);
    EXPECT_EQ(refl->gameObject()->name, "Mirror Refl Camera id" + std::to_string(water->GetInstanceID()) +
                                            " for " + std::to_string(viewer->GetInstanceID()));
    // Cameras draw in order of rising depth, so one less than the viewer means the reflection is
    // drawn before the view that shows it.
    EXPECT_EQ(refl->depth, viewer->depth - 1);
    EXPECT_EQ(refl->cullingMask & (1 << 4), 0) << "the water never reflects itself";
    EXPECT_EQ(Camera::main(), viewer);
}

TEST_F(Mirror, ATiltedMirrorReflectsAboutItsOwnUpAxis) {
    // Turned -90 degrees about z its up is +x: the plane x = 3 + 0.1.
    MirrorReflection* wall = Water("Wall", {3, 0, 0}, {0, 0, -90});
    ctx.Frames(1);
    ExpectNear(wall->transform()->up(), {1, 0, 0}, "up axis");
    Camera* refl = wall->m_ReflectionCamera.get();
    ASSERT_NE(refl, nullptr);
    // Mirroring x = 5 in the plane x = 3.1 gives 6.2 - 5 = 1.2, and y and z are unchanged because
    // the plane faces along x.
    const Vector3 point(5, 1, 2), image(1.2f, 1, 2);
    ExpectNear(refl->worldToCameraMatrix().MultiplyPoint(point),
               viewer->worldToCameraMatrix().MultiplyPoint(image),
               "the reflection camera sees a point where the viewer sees its mirror image");
}

// The level starts at 100, gains 100 when reflection is on and 50 when alpha is below 1. Alpha is
// limited to 0..1 and stored back: 1.3 becomes 1 and counts as opaque, giving 200 with reflection,
// while -0.2 becomes 0 and gives 150 without it.
TEST_F(Mirror, LevelOfDetailFollowsReflectionAndOpacity) {
    struct Case {
        bool reflect;
        float alpha;
        int lod;
        float stored;
    } cases[] = {{true, 1, 200, 1},        {false, 1, 100, 1},   {true, 0.5f, 250, 0.5f},
                 {false, 0.5f, 150, 0.5f}, {true, 1.3f, 200, 1}, {false, -0.2f, 150, 0}};
    for (const Case& c : cases) {
        MirrorReflection* water = Water("Pond", {0, 0, 0});
        water->enableMirrorReflection = c.reflect;
        water->alpha = c.alpha;
        ctx.Frames(1);
        const std::string what = std::to_string(c.reflect) + " alpha " + std::to_string(c.alpha);
        EXPECT_EQ(water->oceanMaterial->maximumLOD, c.lod) << what;
        EXPECT_FLOAT_EQ(water->alpha, c.stored) << what;
        EXPECT_FLOAT_EQ(water->oceanMaterial->GetFloat("_Alpha"), c.stored) << what;
        EXPECT_EQ(MirrorCameras(), c.reflect ? 1 : 0) << what;
        // The water is destroyed and a frame run before the next case, so that its reflection
        // camera does not enter the next count.
        Object::Destroy(water->gameObject());
        ctx.Frames(1);
    }
}

TEST_F(Mirror, TheReflectionCameraFlipsCullingForItsOwnViewAndThenDrawsIntoTheTexture) {
    // Snapshots are requested before the first frame and turned off again at the end, because the
    // setting lives in the engine and not in the fixture.
    Engine::Get().SetRenderSnapshotWanted(true);
    MirrorReflection* water = Water("Pond", {0, 0, 0});
    ctx.Frames(1);
    Camera* refl = water->m_ReflectionCamera.get();
    ASSERT_NE(refl, nullptr);
    // The first frame creates the reflection camera; a second gives it a full frame of its own to
    // render in.
    ctx.Frames(1);
    EXPECT_EQ(refl->targetTexture.lock(), MirrorReflection::m_ReflectionTexture);
    const RenderSnapshot& snap = Engine::Get().renderSnapshot();
    // The counts are asserted before the entries are indexed, and they also show that each camera
    // yields one view, in the list meant for it.
    ASSERT_EQ(snap.textureViews.size(), 1u);
    EXPECT_EQ(snap.textureViews[0].camera.get(), refl);
    EXPECT_TRUE(snap.textureViews[0].invertCulling);
    EXPECT_EQ(snap.textureViews[0].target, MirrorReflection::m_ReflectionTexture);
    EXPECT_EQ(snap.textureViews[0].cullingMask & (1 << 4), 0);
    ASSERT_EQ(snap.views.size(), 1u);
    EXPECT_EQ(snap.views[0].camera.get(), viewer);
    EXPECT_FALSE(snap.views[0].invertCulling) << "the flip is the reflection camera's alone";
    EXPECT_FALSE(GL::invertCulling) << "restored after the render";
    Engine::Get().SetRenderSnapshotWanted(false);
}

TEST_F(Mirror, OneOfTwoMirrorsGoingLeavesNoDanglingTextureAndTheOtherBindsAFreshOne) {
    MirrorReflection* a = Water("Pond", {0, 0, 0});
    MirrorReflection* b = Water("Lake", {50, 0, 0});
    ctx.Frames(2);
    // A weak pointer watches the texture without keeping it alive; a shared one here would prevent
    // the release this test looks for.
    std::weak_ptr<RenderTexture> first = MirrorReflection::m_ReflectionTexture;
    ASSERT_FALSE(first.expired());
    EXPECT_EQ(b->oceanMaterial->GetRenderTexture("_ReflectionTex"), first.lock());
    // Both mirrors share one static texture, and disabling either releases it at once, with no
    // frame in between. The other mirror's material must then read null until a later frame
    // creates a replacement.
    a->enabled = false;
    EXPECT_TRUE(first.expired()) << "the shared texture is freed";
    EXPECT_EQ(b->oceanMaterial->GetRenderTexture("_ReflectionTex"), nullptr) << "reads as absent";
    EXPECT_EQ(a->m_ReflectionCamera.get(), nullptr);
    ctx.Frames(2);
    auto fresh = MirrorReflection::m_ReflectionTexture;
    ASSERT_TRUE(fresh);
    EXPECT_EQ(b->oceanMaterial->GetRenderTexture("_ReflectionTex"), fresh);
    EXPECT_EQ(b->m_ReflectionCamera.get()->targetTexture.lock(), fresh);
    EXPECT_EQ(MirrorCameras(), 1);
}

// Sixty frames make one second. A limit of 5 allows 4 or 5 renders, depending on where the window
// falls between two of them. Rates of 0 and -3 mean no limit, so the camera renders every frame
// and one message is logged for each.
TEST_F(Mirror, ALimiterHoldsItsCameraToFpsRendersASecond) {
    struct Case {
        float fps;
        int atMost, atLeast;
    } cases[] = {{5, 5, 4}, {2, 2, 1}, {0, 60, 59}, {-3, 60, 59}};
    for (const Case& c : cases) {
        auto* go = ctx.Create("Reflection Camera");
        auto* cam = go->AddComponent<Camera>();
        go->AddComponent<ReflectionCamLimiter>()->FPS = c.fps;
        // The count starts after this frame, so the limiter has started and its first render is
        // not included.
        ctx.Frames(1);
        const int before = cam->renderCount();
        ctx.Frames(60);
        const int renders = cam->renderCount() - before;
        EXPECT_LE(renders, c.atMost) << c.fps;
        EXPECT_GE(renders, c.atLeast) << c.fps;
        Object::Destroy(go);
        ctx.Frames(1);
    }
    EXPECT_EQ(ctx.log().Count("is not above 0"), 2);
}

TEST_F(Mirror, TheTuningOverlayCountsFramesAndDrivesTheWater) {
    MirrorReflection* water = Water("Pond", {0, 0, 0});
    auto* sun = ctx.Create("Sun")->AddComponent<Light>();
    sun->color = {0.9f, 0.8f, 0.7f, 1};
    struct Case {
        float interval;
        float wantRate;
    } cases[] = {{0.5f, 60}, {0, 0}, {-1, 0}};
    for (const Case& c : cases) {
        auto* go = ctx.Create("Overlay");
        // The overlay is activated only once its fields are set. It then finds the mirror by
        // itself, since the test never assigns mirrorReflection.
        go->SetActive(false);
        auto* overlay = go->AddComponent<FrameCount>();
        overlay->directLight = sun;
        overlay->oceanMat = water->oceanMaterial;
        overlay->intevalTime = c.interval;
        go->SetActive(true);
        EXPECT_EQ(overlay->mirrorReflection.get(), water);
        // The run is slightly longer than two intervals of 0.5 s, so the rate has been worked out
        // by the time it is read. With an interval of 0 or -1 it stays at 0 and a message is
        // logged, yet the controls are still drawn.
        ctx.Seconds(1.05f);
        EXPECT_NEAR(overlay->frameRate, c.wantRate, 2) << c.interval;
        bool toggle = false;
        for (const GUIDraw& d : GUI::drawn())
            toggle |= d.kind == GUIDraw::Kind::Toggle && d.text == "Mirror reflection";
        EXPECT_TRUE(toggle) << c.interval;
        Object::Destroy(go);
        ctx.Frames(1);
    }
    EXPECT_EQ(ctx.log().Count("intevalTime"), 2);
    // These three values are the overlay's own defaults, not set anywhere in this test. The mirror
    // starts with alpha 1, so reading 0.7 shows that the overlay wrote it.
    EXPECT_FLOAT_EQ(water->oceanMaterial->GetFloat("_ShoreLineIntensity"), 4.8f);
    EXPECT_FLOAT_EQ(water->oceanMaterial->GetFloat("_ReflectionIntensity"), 0.3f);
    EXPECT_FLOAT_EQ(water->alpha, 0.7f) << "the overlay's alpha reaches the mirror as it draws";
}
}  // namespace

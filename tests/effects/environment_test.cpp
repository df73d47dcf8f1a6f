// The environment effects over time: scrolling textures, spinning parts, the
// fan's push, the ping-pong mover, the flash, per-layer culling and the
// screen-space marker.
#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "driving/TVX_CarController.h"
#include "effects/AnimationOffset.h"
#include "effects/AnimationScript.h"
#include "effects/BeltMove.h"
#include "effects/CubemapRotation.h"
#include "effects/DoFlash.h"
#include "effects/EdgePlaneControl.h"
#include "effects/Fan.h"
#include "effects/LayerCulling.h"
#include "effects/RoadSideArrows.h"
#include "effects/Rotate.h"
#include "effects/ScrollUV.h"
#include "effects/SideScroller.h"
#include "effects/TankTyres.h"
#include "effects/canvasScreen.h"
#include "effects/funnel.h"
#include "effects/tanktr.h"
#include "level/GamePlayManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestContext.h"

namespace {
using Effects = EngineTest;

// A car whose controller only carries a speed reading.
TVX_CarController* CarAt(TestContext& ctx, float kmh) {
    auto* go = ctx.Create("Car");
    auto* vc = go->AddComponent<VehicleController>();
    // The controller is switched off before any frame runs, so that its own update does not
    // replace the speed written on the next line.
    vc->enabled = false;
    vc->speed = kmh;
    auto* car = go->AddComponent<TVX_CarController>();
    car->controller = vc;
    return car;
}

void ExpectNear(Vector2 got, Vector2 want, const std::string& what) {
    EXPECT_NEAR(got.x, want.x, 1e-3f) << what;
    EXPECT_NEAR(got.y, want.y, 1e-3f) << what;
}
// The tolerance can be widened by the caller, which the fan test needs because it divides a small
// velocity change by a short time step.
void ExpectNear(Vector3 got, Vector3 want, const std::string& what, float tol = 1e-3f) {
    EXPECT_NEAR(got.x, want.x, tol) << what;
    EXPECT_NEAR(got.y, want.y, tol) << what;
    EXPECT_NEAR(got.z, want.z, tol) << what;
}

// Each case has a build step, a way to read its texture offset, and the change expected over one
// second. Offsets are compared as differences from a reading taken after the first frame, so
// whatever that frame already scrolled does not count.
TEST_F(Effects, TextureScrollersMoveTheirOffsetsAtTheirRatesOverOneSecond) {
    // Despite its name, each call makes a new material, so no two scrollers write to the same
    // offset.
    auto shared = [] { return std::make_shared<Material>("Scroll"); };
    struct Case {
        const char* name;
        std::function<void()> build;
        std::function<Vector2()> read;
        Vector2 want;
    };
    // The lambdas below capture these by reference and run later, so the materials and renderer
    // pointers have to be declared before the table and live as long as it does.
    auto arrowsMat = shared(), coneMat = shared(), sideMat = shared(), beltMat = shared();
    MeshRenderer* offsetRend = nullptr;
    MeshRenderer* scrollRend = nullptr;
    std::vector<Case> cases = {
        {"RoadSideArrows",
         [&] { ctx.Create("Arrows")->AddComponent<RoadSideArrows>()->Mat = arrowsMat; },
         [&] { return arrowsMat->GetTextureOffset("_MainTex"); },
         {-2, 0}},
        {"AnimationOffset",
         [&] {
             auto* go = ctx.Create("Conveyor");
             offsetRend = go->AddComponent<MeshRenderer>();
             offsetRend->materials = {shared()};
             auto* a = go->AddComponent<AnimationOffset>();
             a->rateX = 0.5f;
             a->rateY = -0.25f;
         },
         [&] { return offsetRend->sharedMaterial()->GetTextureOffset("_MainTex"); },
         {0.5f, -0.25f}},
        {"ScrollUV",
         [&] {
             auto* go = ctx.Create("Waterfall");
             scrollRend = go->AddComponent<MeshRenderer>();
             scrollRend->materials = {shared()};
             auto* s = go->AddComponent<ScrollUV>();
             s->speed = 3;
             // The y part is a fixed offset and not a rate. The expected change in y is therefore
             // 0, and the value 0.4 itself is checked separately after the run.
             s->offset = {0, 0.4f};
         },
         [&] { return scrollRend->sharedMaterial()->GetTextureOffset("_MainTex"); },
         {-3, 0}},
        {"funnel on its own property",
         [&] {
             auto* f = ctx.Create("Funnel")->AddComponent<funnel>();
             f->coneMaterial = coneMat;
             f->matOffset = {1, 2};
             f->texturename = "_DetailTex";
         },
         [&] { return coneMat->GetTextureOffset("_DetailTex"); },
         {1, 2}},
        {"BeltMove",
         [&] {
             // The belt's rate is the car's speed reading times its own factor: 50 * 0.01 gives
             // 0.5 per second.
             auto* car = CarAt(ctx, 50);
             auto* b = car->gameObject()->AddComponent<BeltMove>();
             b->beltMat = beltMat;
             b->speed = 0.01f;
         },
         [&] { return beltMat->GetTextureOffset("_MainTex"); },
         {0.5f, 0}},
    };
    for (auto& c : cases) c.build();
    ctx.Frames(1);  // Start
    const float t0 = Time::time;
    // This one joins after the first frame and stays out of the table because its offset follows
    // the absolute clock, not a sum of frame steps. At time 1.5 with carSpeed 2 the offset would
    // be 3, whenever the component was created.
    auto* side = ctx.Create("Turntable")->AddComponent<SideScroller>();
    side->reflectiveMaterials = sideMat;
    side->carSpeed = 2;
    std::vector<Vector2> before;
    for (auto& c : cases) before.push_back(c.read());
    ctx.Seconds(1.0f, 0.01f);
    for (size_t i = 0; i < cases.size(); ++i)
        ExpectNear(cases[i].read() - before[i], cases[i].want, cases[i].name);
    EXPECT_FLOAT_EQ(scrollRend->sharedMaterial()->GetTextureOffset("_MainTex").y, 0.4f);
    EXPECT_NEAR(sideMat->GetTextureOffset("_MainTex").x, Time::time * 2, 1e-3f);
    // Guards the line above, which would also hold at 0 if the clock had never moved.
    EXPECT_GT(Time::time, t0);
    // The scrollers that default to their renderer's material leave the template's alone.
    EXPECT_NE(offsetRend->sharedMaterial()->name, "Scroll");
}

TEST_F(Effects, TankTracksFollowTheDrivenCarAndStandStillWithoutOne) {
    auto* gpm = ctx.Create("GamePlayManager")->AddComponent<GamePlayManager>();
    GamePlayManager::Instance = gpm;
    auto mat = std::make_shared<Material>("Track");
    auto* tyres = ctx.Create("Tracks")->AddComponent<TankTyres>();
    tyres->mat = mat;
    // With no activePlayerVehicle the offset must remain exactly 0, so this phase compares without
    // a tolerance. It also leaves the baseline at 0 for the second phase.
    ctx.Seconds(0.5f, 0.01f);
    EXPECT_EQ(mat->GetTextureOffset("_MainTex").x, 0) << "no driven car";
    gpm->activePlayerVehicle = CarAt(ctx, 200);
    ctx.Seconds(1.0f, 0.01f);
    // The tracks run at a hundredth of the speed reading, so 200 gives a speed of 2 and an offset
    // of -2 after one second.
    EXPECT_NEAR(mat->GetTextureOffset("_MainTex").x, -2, 1e-2f);
    EXPECT_FLOAT_EQ(tyres->speed, 2);
}

TEST_F(Effects, SpinningPartsTurnAtTheirRates) {
    auto* windmill = ctx.Create("Windmill")->AddComponent<Rotate>();
    auto* plane = ctx.Create("Plane");
    auto* prop = ctx.Create("Propeller", plane->transform());
    plane->AddComponent<EdgePlaneControl>()->propOn = prop;
    // A reading of 10, doubled, is 20 degrees a second, which makes 1 degree in the 0.05 s
    // measured below.
    auto* tank = CarAt(ctx, 10);
    auto* wheel = ctx.Create("Wheel", tank->transform())->AddComponent<tanktr>();
    // The starting rotations are taken after this frame, so the components have started and only
    // the five measured frames count.
    ctx.Frames(1, 0.01f);
    const Quaternion mill0 = windmill->transform()->localRotation();
    const Quaternion prop0 = prop->transform()->localRotation();
    const Quaternion wheel0 = wheel->transform()->localRotation();
    // 0.05 s keeps the propeller's 250 degrees from wrapping.
    ctx.Frames(5, 0.01f);
    struct Row {
        const char* name;
        Quaternion start, now;
        Vector3 euler;  // expected turn in 0.05 s
    } rows[] = {
        {"Rotate 100 deg/s about z", mill0, windmill->transform()->localRotation(), {0, 0, 5}},
        {"EdgePlaneControl 5000 deg/s about y", prop0, prop->transform()->localRotation(), {0, 250, 0}},
        {"tanktr speed x 2 about x", wheel0, wheel->transform()->localRotation(), {1, 0, 0}},
    };
    for (const Row& r : rows) {
        // The turn is multiplied on the right of the starting rotation, so it is taken about the
        // part's own axes and not its parent's.
        const Quaternion want = r.start * Quaternion::Euler(r.euler);
        // Turned axes are compared instead of quaternion components, since a quaternion and its
        // negative stand for the same rotation and would differ component by component.
        for (Vector3 probe : {Vector3::right(), Vector3::up(), Vector3::forward()})
            ExpectNear(r.now * probe, want * probe, r.name);
    }
}

TEST_F(Effects, TheSkyMaterialGetsItsRotationMatrixEachPhysicsStep) {
    auto* sky = ctx.Create("Sky");
    auto* rend = sky->AddComponent<MeshRenderer>();
    rend->materials = {std::make_shared<Material>("Sky")};
    sky->AddComponent<CubemapRotation>()->rotation = 30;
    // Three steps still have to give a turn of 30 degrees, not 90: the field is an angle written
    // afresh each time and does not add up.
    ctx.Frames(3, 0.02f);
    const Matrix4x4 m = rend->sharedMaterial()->GetMatrix("_Rotation");
    ExpectNear(m.MultiplyVector(Vector3::up()), Quaternion::Euler(30, 0, 0) * Vector3::up(), "_Rotation");
    ExpectNear(m.MultiplyPoint(Vector3()), Vector3(), "no translation");
}

// The force is the strength divided by the squared distance, directed along the fan's up axis and
// not towards the body. Strength 10 at 2 units gives 10 / 4 = 2.5, and at 1 unit to the side it
// gives 10, still upwards. Turning the fan -90 degrees about z points its up along +x, so the push
// moves to x. A body at distance 0 gets no force instead of a division by zero.
TEST_F(Effects, AFanPushesBodiesAlongItsUpAxisWeakerWithTheSquareOfTheDistance) {
    struct Case {
        const char* name;
        Vector3 fanEuler;
        Vector3 bodyOffset;
        Vector3 wantForce;
    } cases[] = {
        {"2 units away", {0, 0, 0}, {0, 2, 0}, {0, 2.5f, 0}},
        {"1 unit to the side", {0, 0, 0}, {1, 0, 0}, {0, 10, 0}},
        {"tilted fan pushes along its own up", {0, 0, -90}, {0, 2, 0}, {2.5f, 0, 0}},
        {"body at the fan itself", {0, 0, 0}, {0, 0, 0}, {0, 0, 0}},
    };
    int n = 0;
    for (const Case& c : cases) {
        // Earlier fans and crates are not destroyed, so each case gets its own place 100 units
        // further along x to keep them apart.
        const Vector3 at(100.0f * ++n, 50, 0);
        auto* fanGo = ctx.Create("Fan");
        fanGo->transform()->SetPosition(at);
        fanGo->transform()->SetEulerAngles(c.fanEuler);
        auto* fan = fanGo->AddComponent<Fan>();
        fan->forceStrength = 10;
        auto* crate = ctx.Create("Crate");
        crate->transform()->SetPosition(at + c.bodyOffset);
        auto* col = crate->AddComponent<SphereCollider>();
        auto* body = crate->AddComponent<Rigidbody>();
        // Without gravity and with mass 1, the change in velocity over the step comes from the fan
        // alone and equals force times time.
        body->useGravity = false;
        body->mass = 1;
        ctx.Frames(1, 0.02f);
        const Vector3 v0 = body->velocity();
        // The callback is called by hand, once, so that exactly one push falls into the step that
        // follows.
        fan->OnTriggerStay(*col);
        ctx.Frames(1, 0.02f);  // one physics step: dv = F / m * dt
        // A force of 2.5 over 0.02 s changes the velocity by 0.05, and dividing by 0.02 gives the
        // 2.5 back. That division also magnifies rounding fifty times, hence the wider tolerance.
        ExpectNear((body->velocity() - v0) / 0.02f, c.wantForce, c.name, 0.05f);
    }
    auto* loose = ctx.Create("Loose")->AddComponent<SphereCollider>();
    // There is no expectation here: the test passes if the call returns.
    ctx.Create("Fan")->AddComponent<Fan>()->OnTriggerStay(*loose);  // no body: nothing to push
}

class PingPong : public EngineTest {
protected:
    GameObject* block = nullptr;
    AnimationScript* mover = nullptr;
    void Build(Vector3 a, Vector3 b, Vector3 start) {
        auto* rig = ctx.Create("Slider");
        // The rig stays inactive until every field of the mover is set, so the mover starts with
        // its points, its block and its speed in place. The block is a separate object and is not
        // a child of the rig.
        rig->SetActive(false);
        block = ctx.Create("Block");
        block->transform()->SetPosition(start);
        auto* pa = ctx.Create("A", rig->transform());
        pa->transform()->SetPosition(a);
        auto* pb = ctx.Create("B", rig->transform());
        pb->transform()->SetPosition(b);
        mover = rig->AddComponent<AnimationScript>();
        mover->objectSpawn = block;
        mover->posA = pa->transform();
        mover->posB = pb->transform();
        mover->speed = 5;
        rig->SetActive(true);
    }
};

TEST_F(PingPong, StartingAtPosAItGoesToPosBFirstThenBackAndForth) {
    Build({0, 0, 0}, {10, 0, 0}, {0, 0, 0});
    // Row times count from here, not from the start of the clock. At speed 5 the 10 units between
    // the points take 2 s, so the block is at B after 2 s and back at A after 4 s.
    const double start = Time::timeAsDouble;
    struct Row {
        double t;
        float x;
    } rows[] = {{1, 5}, {2, 10}, {3, 5}, {4, 0}, {5, 5}};
    // The small slack in the loop keeps rounding in the summed time from adding one frame too
    // many. One frame moves the block 5 * 0.01 = 0.05, and the tolerance of 0.06 allows for just
    // over that.
    for (const Row& r : rows) {
        while (Time::timeAsDouble < start + r.t - 1e-6) ctx.Frames(1, 0.01f);
        EXPECT_NEAR(block->transform()->position().x, r.x, 0.06f) << r.t;
    }
    // Only the component is switched off while its object stays active. The block must stop where
    // it is, between the points, so the position is compared exactly.
    mover->enabled = false;
    const float stopped = block->transform()->position().x;
    ctx.Seconds(0.5f, 0.01f);
    EXPECT_EQ(block->transform()->position().x, stopped);
}

TEST_F(PingPong, EndsWithNothingToDoWhenBothPointsAreWhereItStands) {
    // Both points and the start coincide, so each leg has length zero and is finished as soon as
    // it begins.
    Build({1, 0, 0}, {1, 0, 0}, {1, 0, 0});
    ctx.Frames(10);  // two empty legs in a row must not spin the frame for ever
    EXPECT_EQ(block->transform()->position().x, 1);
}

TEST_F(Effects, AFlashRunsEachQueuedActionOnceWhileTheScreenIsCovered) {
    auto* go = ctx.Create("Flash");
    auto* img = go->AddComponent<Image>();
    img->color.a = 0;
    // The flash object begins switched off and transparent; asking for a flash has to switch it on
    // by itself.
    go->SetActive(false);
    auto* flash = go->AddComponent<DoFlash>();
    std::vector<float> alphaAtRun;
    DoFlash::Instance = flash;
    // The action records the image's alpha at the moment it runs. One entry with the value 1
    // therefore proves both that it ran once and that the screen was fully covered at the time.
    flash->doFlash([&] { alphaAtRun.push_back(img->color.a); });
    EXPECT_TRUE(go->activeSelf());
    ctx.Seconds(2.0f);
    ASSERT_EQ(alphaAtRun.size(), 1u);
    EXPECT_FLOAT_EQ(alphaAtRun[0], 1);
    EXPECT_FALSE(go->activeSelf()) << "switched off after fading back";
    EXPECT_FLOAT_EQ(img->color.a, 0);
    int second = 0;
    // The object has switched itself off by now, so this also shows that the same instance can be
    // used again.
    flash->doFlash([&] { ++second; });
    ctx.Seconds(2.0f);
    EXPECT_EQ(alphaAtRun.size(), 1u) << "the first action does not run again";
    EXPECT_EQ(second, 1);
}

TEST_F(Effects, LayerCullingWritesItsTableAndSkipsIndicesOutsideIt) {
    auto* camGo = ctx.Create("Camera");
    camGo->SetActive(false);
    auto* cam = camGo->AddComponent<Camera>();
    auto* culling = camGo->AddComponent<LayerCulling>();
    // Valid layer indices are 0 to 31. The entries for 32 and -1 fall just outside on either side
    // and must be logged and skipped, without stopping the valid entry that follows them.
    culling->CullingLayerDatas = {{"Props", 3, 50}, {"Far", 32, 70}, {"Bad", -1, 80}, {"Trees", 31, 200}};
    camGo->SetActive(true);
    EXPECT_EQ(cam->layerCullDistances[3], 50);
    EXPECT_EQ(cam->layerCullDistances[31], 200);
    for (int i = 0; i < 31; ++i)
        if (i != 3) {
            EXPECT_EQ(cam->layerCullDistances[static_cast<size_t>(i)], 0) << i;
        }
    EXPECT_EQ(ctx.log().Count("is not a layer"), 2);
    // Changing the table has no effect on the camera until UpdateDistance is set. The flag is a
    // one-time request: the next frame copies the table and clears it.
    culling->distances[5] = 12;
    ctx.Frames(1);
    EXPECT_EQ(cam->layerCullDistances[5], 0) << "only on request";
    culling->UpdateDistance = true;
    ctx.Frames(1);
    EXPECT_EQ(cam->layerCullDistances[5], 12);
    EXPECT_FALSE(culling->UpdateDistance);
}

TEST_F(Effects, AScreenMarkerSitsOverItsTargetAndLeavesTheCanvasWhenBehind) {
    auto* camGo = ctx.Create("Main Camera");
    camGo->tag = "MainCamera";
    camGo->AddComponent<Camera>();
    auto* target = ctx.Create("PoliceCar");
    // The camera has the default position and rotation, at the origin looking along +z, so a
    // target straight ahead projects to the middle of the canvas.
    target->transform()->SetPosition({0, 0, 20});
    auto* marker = ctx.Create("Marker");
    auto* rt = marker->AddComponent<RectTransform>();
    rt->sizeDelta = {40, 40};
    marker->AddComponent<canvasScreen>()->target = target->transform();
    ctx.Frames(2);
    const Rect r = rt->canvasRect();
    EXPECT_NEAR(r.x + r.width / 2, kCanvasWidth / 2, 1);
    EXPECT_NEAR(r.y + r.height / 2, kCanvasHeight / 2, 1);
    // Straight behind the camera, a plain perspective divide would still give the middle of the
    // screen, so the marker needs to handle this case explicitly.
    target->transform()->SetPosition({0, 0, -20});
    ctx.Frames(1);
    // The marker is 40 wide, so its right edge being below 0 means that no part of it remains on
    // the canvas.
    EXPECT_LT(rt->canvasRect().x + 40, 0);
}
}  // namespace

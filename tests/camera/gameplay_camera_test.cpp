// The gameplay camera's rules on a bare car: pitch following, the view modes,
// the fade overlay, the unhooked shot and the input rotation.
#include <cmath>
#include <string>

#include "camera/CameraMove.h"
#include "platform/Assets.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Gui.h"
#include "platform/Time.h"
#include "tests/support/TestContext.h"

namespace {
// Nothing here comes from a scene: the car is an empty object that the tests move by hand, and the
// camera object carries just the components CameraMove is wired to. Any change in the picture
// therefore comes from the test or from CameraMove itself.
class GameplayCamera : public EngineTest {
protected:
    void SetUp() override {
        car = ctx.Create("Car")->transform();
        auto* go = ctx.Create("Main Camera");
        view = go->AddComponent<Camera>();
        flare = go->AddComponent<LensFlareLayer>();
        cam = go->AddComponent<CameraMove>();
        cam->thisCamera = view;
        cam->flayerLayer = flare;
        cam->target = car;
        // The references are filled in before the first frame runs, so the camera has its target,
        // view and texture from its first update on. The overlay test finds the texture by this
        // name.
        cam->fadeTexture = Texture::Named("WhiteFade");
        ctx.Frames(1);
        // Settled behind the car.
        cam->rotateView = Vector3::zero();
        // Cleared after the first frame together with rotateView, which starts at a yaw of -110.
        // Left on, the opening turn would still be running while the tests measure; the two
        // seconds then let the damped motion come to rest.
        cam->isRotation = false;
        ctx.Seconds(2);
    }
    Vector3 Pos() const { return cam->transform()->position(); }

    Transform* car = nullptr;
    Camera* view = nullptr;
    LensFlareLayer* flare = nullptr;
    CameraMove* cam = nullptr;
};

TEST_F(GameplayCamera, PitchFollowingCountsANoseUpCarAsNegative) {
    // The expected elevation is the default angle of 19 plus the signed pitch, clamped to -10..45
    // after the addition. A pitch of -40 gives -21 and ends at -10; 40 gives 59 and ends at 45.
    // Taken unsigned, -15 would be 345, and 364 would end at 45 instead of 4.
    cam->isFollowPitch = true;
    cam->minPitchAngle = -10;
    cam->maxPitchAngle = 45;
    const struct {
        float pitch;  // the car's Euler x: positive is nose down
        float elevation;
    } rows[] = {
        {-15, 4},    // nose up: reads 345 and must not clamp to the maximum
        {10, 29},    // nose down
        {-40, -10},  // steep climb: clamps to the minimum
        {40, 45},    // steep drop: clamps to the maximum
        {0, 19},
    };
    for (const auto& row : rows) {
        car->SetEulerAngles(Vector3(row.pitch, 0, 0));
        ctx.Frames(1);
        EXPECT_NEAR(cam->elevation(), row.elevation, 1e-3f) << "pitch " << row.pitch;
        // The height of the offset is its backward length times the sine of the elevation, not the
        // tangent: with z at -1 and 29 degrees, y is about 0.485.
        EXPECT_NEAR(cam->backwardUp.y, std::sin(row.elevation * Mathf::Deg2Rad) * -cam->backwardUp.z, 1e-4f);
    }
}

TEST_F(GameplayCamera, DistanceAndHeightChangesShowInTheSameFrame) {
    const float before = Vector3::Distance(Pos(), cam->targetPosition);
    cam->DistanceDefault = 20;
    cam->UpDefault = 8;
    ctx.Frames(1);
    EXPECT_NEAR(cam->targetPosition.y, car->position().y + 8, 1e-4f);
    // The distance grows from its default of 9 to 20. Asking for more than 5 of those 11 in a
    // single frame rules out a slow ease towards the new value.
    EXPECT_GT(Vector3::Distance(Pos(), cam->targetPosition), before + 5);
}

TEST_F(GameplayCamera, NearAndFreeModesStopFollowingTheCar) {
    const struct {
        int mode;
        float nearClip;
        bool flareOn;
    } rows[] = {{1, 0.1f, false}, {2, 0.65f, true}};
    for (const auto& row : rows) {
        // Every row starts from the following mode, because the row before left the camera parked
        // and the car 30 further on. The view of 70 is set so that finding 60 afterwards shows the
        // mode change put it back.
        cam->ChangeAngleCam(0);
        view->fieldOfView = 70;
        ctx.Frames(2);
        cam->ChangeAngleCam(row.mode);
        EXPECT_EQ(cam->ModeAngle, row.mode);
        EXPECT_FLOAT_EQ(view->nearClipPlane, row.nearClip);
        EXPECT_EQ(static_cast<bool>(flare->enabled), row.flareOn);
        EXPECT_EQ(view->fieldOfView, 60);
        if (row.mode == 2) {
            // Up 5..9, and 5..14 ahead or behind and to either side.
            const Vector3 rel = Pos() - car->position();
            EXPECT_TRUE(rel.y >= 5 && rel.y <= 9) << ToString(rel);
            EXPECT_TRUE(std::fabs(rel.z) >= 5 && std::fabs(rel.z) <= 14) << ToString(rel);
            EXPECT_TRUE(std::fabs(rel.x) >= 5 && std::fabs(rel.x) <= 14) << ToString(rel);
        }
        // No frame has run since the mode change, so ChangeAngleCam itself has to place the
        // camera. The comparison below is exact: even a slight drift after the car fails.
        const Vector3 held = Pos();
        car->SetPosition(car->position() + Vector3(0, 0, 30));
        ctx.Frames(3);
        EXPECT_EQ(Pos(), held) << "mode " << row.mode;
    }
    cam->ChangeAngleCam(0);
    EXPECT_FLOAT_EQ(view->nearClipPlane, 0.65f);
    EXPECT_TRUE(flare->enabled);
    ctx.Frames(1);
    EXPECT_LT(Vector3::Distance(Pos(), car->position()), 15) << "following again";
}

TEST_F(GameplayCamera, FadeOverlayStartsWhiteAndFadesOut) {
    // Gives the alpha of the first drawn texture with the fade's name. The -1 lies outside the
    // range of an alpha, so "not drawn" cannot be mistaken for "drawn fully transparent".
    auto overlayAlpha = [] {
        for (const GUIDraw& d : GUI::drawn())
            if (d.kind == GUIDraw::Kind::Texture && d.text == "WhiteFade") return d.color.a;
        return -1.0f;
    };
    ctx.Frames(1);
    EXPECT_EQ(overlayAlpha(), -1) << "nothing drawn before a fade";
    cam->SetFade();
    EXPECT_FLOAT_EQ(cam->timeFade, 1.5707964f);
    ctx.Frames(1);
    const float first = overlayAlpha();
    // The alpha is the sine of timeFade, which starts at half pi and so at full white, and loses
    // 1.4 times the fixed step per frame. At that rate it runs out after about 1.12 seconds of
    // steps.
    EXPECT_NEAR(first, std::sin(1.5707964f - 1.4f * Time::fixedDeltaTime), 1e-4f);
    ctx.Frames(20);
    EXPECT_LT(overlayAlpha(), first);
    EXPECT_GT(overlayAlpha(), 0);
    ctx.Frames(60);
    // The timer has to stop at exactly 0 and not run below it, and the overlay is then no longer
    // drawn at all.
    EXPECT_EQ(cam->timeFade, 0);
    EXPECT_EQ(overlayAlpha(), -1);
}

TEST_F(GameplayCamera, UnhookedShotDriftsFromItsStartAndLooksAtItsPoint) {
    // Inside this test view is the point to look at and hides the fixture's Camera of the same
    // name.
    const Vector3 from(50, 10, 0), view(0, 0, 0), dir(0, 0, 2);
    cam->DecrocheAndGo(from, view, dir);
    EXPECT_GT(cam->timeFade, 0) << "the cut fades in";
    ctx.Frames(10);
    // Each frame moves the shot by half of dir times the fixed step, so a dir of length 2 drifts
    // one unit per second; ten frames have run.
    const Vector3 drift = dir * (Time::fixedDeltaTime * 0.5f * 10);
    EXPECT_LT(Vector3::Distance(Pos(), from + drift), 1e-3f);
    // A dot product above 0.999 allows about 2.5 degrees between the view direction and the point.
    EXPECT_GT(Vector3::Dot(cam->transform()->forward(), (view - Pos()).normalized()), 0.999f);
    // The drift ends once 25 has been counted.
    cam->distDecroching = 24.99f;
    ctx.Frames(1);
    const Vector3 parked = Pos();
    ctx.Frames(5);
    EXPECT_EQ(Pos(), parked);

    cam->StopDecroche(false);
    // With the timer at zero before the frame runs, any fade started on the way back to following
    // would show in the next check.
    cam->timeFade = 0;
    ctx.Frames(1);
    EXPECT_EQ(cam->timeFade, 0);
    EXPECT_LT(Vector3::Distance(Pos(), car->position()), 15) << "back behind the car";
}

TEST_F(GameplayCamera, InputRotationIsClampedAtTheLowestPitchAndSpringsBack) {
    cam->setRotate(Vector3(-40, 30, 0));
    // Only the pitch has a floor: -40 is raised to minAngle while the yaw of 30 passes through
    // unchanged.
    EXPECT_EQ(cam->rotateView.x, cam->minAngle);
    EXPECT_EQ(cam->rotateView.y, 30);
    EXPECT_TRUE(cam->isRotation);
    // With the spring-back off the rotation holds.
    cam->setResetView(false);
    ctx.Seconds(1);
    EXPECT_EQ(cam->rotateView.y, 30);
    cam->setResetView(true);
    ctx.Seconds(6);
    EXPECT_FALSE(cam->isRotation);
    // The pitch springs back to TargetRotation and not to zero, so the settled view keeps a slight
    // tilt.
    EXPECT_NEAR(cam->rotateView.x, cam->TargetRotation, 1e-4f);
    // In the near mode the pitch is not clamped.
    cam->ChangeAngleCam(1);
    cam->setRotate(Vector3(-40, 0, 0));
    EXPECT_LT(cam->rotateView.x, cam->minAngle);
}
}  // namespace

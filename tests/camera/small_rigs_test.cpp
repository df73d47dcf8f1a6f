// The small camera rigs and helpers, each on a tiny hand-built scene.
#include <cmath>

#include "camera/CamRotate.h"
#include "camera/CamRotateSimple.h"
#include "camera/CameraMove.h"
#include "camera/CameraRaycast.h"
#include "camera/CameraRaycast1.h"
#include "camera/CarCameraScript.h"
#include "camera/CarFollowCamera.h"
#include "camera/CustomCameraAngle.h"
#include "camera/Lookat.h"
#include "camera/RotateToCamera.h"
#include "camera/StaticCamera.h"
#include "camera/camrapath.h"
#include "camera/carcamera.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/GamePlayManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/TestContext.h"

namespace {
using SmallRigs = EngineTest;

// Builds a small scene per camera rig by hand, lets the shared test context `ctx` advance it by
// frames or seconds, and then reads the transforms and public fields the rig has changed. Targets
// are assigned before time advances, because the rigs do their work during those frames. Expected
// values come from the rig's own settings or from geometry simple enough to work out on paper. The
// yaw read here is an Euler angle that can sit just below 360 when the true heading is 0, so
// checks around a wrap point go through `Mathf::DeltaAngle`.
float Yaw(Transform* t) { return t->eulerAngles().y; }

TEST_F(SmallRigs, FollowCameraTurnsToTheRearWhenTheCarReverses) {
    auto* carGo = ctx.Create("Car");
    auto* body = carGo->AddComponent<Rigidbody>();
    // Without gravity the car stays at the origin for the three seconds, so the camera's z can be
    // compared with the plain follow distance.
    body->useGravity = false;
    auto* camGo = ctx.Create("Cam");
    camGo->AddComponent<Camera>();
    auto* follow = camGo->AddComponent<CarFollowCamera>();
    follow->car = carGo->transform();
    ctx.Seconds(3);
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(camGo->transform()), 0), 0, 1) << "behind the car";
    EXPECT_NEAR(camGo->transform()->position().z, -follow->distance, 0.1f);

    // The car still faces +z, so a velocity along -z means it is reversing. That makes the wanted
    // angle 180 instead of the car's own heading of 0.
    body->SetVelocity(Vector3(0, 0, -5));
    ctx.Frames(2);
    EXPECT_EQ(follow->wantedAngle, 180);
    // Each frame at 60 fps takes 5 % of the remaining turn.
    body->SetVelocity(Vector3(0, 0, -5));
    // At 5 units a second the body carries the car about 0.08 units in a frame. Putting it back at
    // the origin around the measured frame keeps that drift from building up.
    carGo->transform()->SetPosition(Vector3::zero());
    const float before = std::fabs(Mathf::DeltaAngle(Yaw(camGo->transform()), 180));
    ctx.Frames(1);
    carGo->transform()->SetPosition(Vector3::zero());
    const float after = std::fabs(Mathf::DeltaAngle(Yaw(camGo->transform()), 180));
    // The ratio is independent of how far the turn has got: 100 degrees left would become 95, and
    // 40 would become 38.
    EXPECT_NEAR(after / before, 0.95f, 0.01f);
    EXPECT_GT(camGo->GetComponent<Camera>()->fieldOfView, follow->defaultFOV) << "zooms with speed";
}

TEST_F(SmallRigs, CarCameraScriptKeepsItsOwnHeading) {
    auto* carGo = ctx.Create("Car");
    carGo->AddComponent<Rigidbody>()->useGravity = false;
    // The car faces east, so a rig that copied its heading would end up west of it, at negative x.
    // Ending at negative z with yaw 0 shows that the heading is ignored.
    carGo->transform()->SetEulerAngles(Vector3(0, 90, 0));
    auto* camGo = ctx.Create("Cam");
    auto* rig = camGo->AddComponent<CarCameraScript>();
    rig->car = carGo->transform();
    ctx.Seconds(2);
    // Stays south of the car although the car faces east.
    EXPECT_NEAR(Mathf::DeltaAngle(Yaw(camGo->transform()), 0), 0, 0.5f);
    EXPECT_NEAR(camGo->transform()->position().z, -rig->distance, 0.1f);
}

TEST_F(SmallRigs, CarcameraEasesToItsOffsetAndLevelsItself) {
    auto* target = ctx.Create("Target");
    // A yaw of 90 turns the offset (0, 5, -10) into (-10, 5, 0), so with the target at x = 10 the
    // goal is (0, 5, 0).
    target->transform()->SetPositionAndRotation(Vector3(10, 0, 0), Quaternion::Euler(0, 90, 0));
    auto* camGo = ctx.Create("Cam");
    camGo->transform()->SetEulerAngles(Vector3(10, 20, 30));
    auto* rig = camGo->AddComponent<carcamera>();
    rig->target = target->transform();
    ctx.Frames(1);
    // An eighth of the way to (10, 5, 0) + the offset turned to the target's heading.
    const Vector3 goal = Vector3(10, 0, 0) + Quaternion::Euler(0, 90, 0) * Vector3(0, 5, -10);
    // The camera starts at the origin, so an eighth of the way is simply the goal times 0.125,
    // here (0, 0.625, 0).
    EXPECT_LT(Vector3::Distance(camGo->transform()->position(), goal * 0.125f), 1e-3f);
    ctx.Seconds(3);
    EXPECT_LT(Vector3::Distance(camGo->transform()->position(), goal), 1e-2f);
    // Of the starting angles (10, 20, 30) the roll alone is eased away; pitch and yaw must come
    // through unchanged.
    const Vector3 e = camGo->transform()->eulerAngles();
    EXPECT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 0.1f);
    EXPECT_NEAR(e.x, 10, 0.1f);
    EXPECT_NEAR(e.y, 20, 0.1f);
}

// Two separate flyers are used: one has a single point and must stay where it is, the other has
// three and must fly the whole path in `moveDuration` seconds.
TEST_F(SmallRigs, CamrapathNeedsTwoPointsAndFliesThroughThem) {
    auto* lonely = ctx.Create("Lonely")->AddComponent<camrapath>();
    lonely->controlPoints = {ctx.Create("P")->transform()};
    lonely->controlPoints[0].get()->SetPosition(Vector3(5, 0, 0));
    ctx.Seconds(1);
    // A count of exactly one after a full second shows that the message is not repeated every
    // frame.
    EXPECT_EQ(ctx.log().Count("Not enough control points to move."), 1);
    EXPECT_EQ(lonely->transform()->position(), Vector3::zero());

    auto* flyer = ctx.Create("Flyer")->AddComponent<camrapath>();
    for (Vector3 p : {Vector3(0, 0, 10), Vector3(10, 0, 20), Vector3(20, 0, 20)}) {
        auto* point = ctx.Create("Point");
        point->transform()->SetPosition(p);
        flyer->controlPoints.push_back(point->transform());
    }
    // With a duration of 2 s, the check after 1 s falls in mid-flight, and the one after 2.2 s
    // falls just past the end, where the completion event must have fired exactly once.
    flyer->moveDuration = 2;
    int completed = 0;
    flyer->onPathComplete.AddListener([&] { ++completed; });
    ctx.Seconds(1);
    EXPECT_EQ(completed, 0);
    EXPECT_LT(flyer->pathQueue.size(), 3u) << "the first point was reached and dropped";
    ctx.Seconds(1.2f);
    EXPECT_EQ(completed, 1);
    EXPECT_LT(Vector3::Distance(flyer->transform()->position(), Vector3(20, 0, 20)), 1e-3f);
    // The path first runs along +z and later bends towards +x, so a forward vector with a clear x
    // part means that the flyer turns as it goes.
    EXPECT_GT(flyer->transform()->forward().x, 0.3f) << "turned towards the later points";
}

TEST_F(SmallRigs, CamRotateOrbitsByTouchOrIdleSpeedAndEasesTheView) {
    auto* camGo = ctx.Create("Main");
    // `CamRotate` is given no camera reference here; the object carries the main camera tag and
    // the `Camera` whose field of view is checked.
    camGo->tag = Tags::MainCamera;
    auto* view = camGo->AddComponent<Camera>();
    camGo->transform()->SetPosition(Vector3(0, 0, -10));
    auto* orbit = camGo->AddComponent<CamRotate>();
    orbit->vehicleRoot = ctx.Create("Root")->transform();
    orbit->isEnable = true;
    orbit->cameraRotateSpeed = 50;
    view->fieldOfView = 70;
    ctx.Seconds(3);
    // The idle turn settles at `cameraRotateSpeed` times 0.02, which is 1 for a speed of 50.
    // Meanwhile the view eases from 70 towards 60.
    EXPECT_NEAR(orbit->x, 50 * 0.02f, 0.01f) << "idle turn";
    EXPECT_NEAR(view->fieldOfView, 60, 1.0f);
    EXPECT_NEAR(camGo->transform()->position().magnitude(), 10, 1e-3f) << "on a circle round the root";

    Input::SetTouches({Touch{0, {100, 100}, {9, 0}, TouchPhase::Moved}});
    ctx.Seconds(2);
    // The finger moves 9 a frame, which is cut to 2 before scaling: 2 * 10 * 0.25 = 5. Unclamped
    // it would give 22.5.
    EXPECT_NEAR(orbit->x, 2 * 10 * 0.25f, 0.01f) << "drag clamped to 2";
    EXPECT_LT(view->fieldOfView, 55);
    const float held = orbit->x;
    const float fov = view->fieldOfView;
    // A finger that rests on the screen freezes both the turn and the zoom, so the values are
    // compared exactly and not within a tolerance.
    Input::SetTouches({Touch{0, {100, 100}, {0, 0}, TouchPhase::Stationary}});
    ctx.Frames(5);
    EXPECT_EQ(orbit->x, held);
    EXPECT_EQ(view->fieldOfView, fov);
    Input::SetTouches({});
    // With no touch left the orbit would go back to its idle turn of 1; after `stopRotation` it
    // has to run down to 0 instead.
    orbit->stopRotation();
    ctx.Seconds(3);
    EXPECT_NEAR(orbit->x, 0, 0.01f);
}

TEST_F(SmallRigs, OrientationHelpersHoldTheirRotation) {
    // StaticCamera: the world rotation stays put under a turning parent.
    auto* parent = ctx.Create("Parent");
    auto* fixedGo = ctx.Create("Fixed", parent->transform());
    fixedGo->transform()->SetLocalEulerAngles(Vector3(0, 30, 0));
    fixedGo->AddComponent<StaticCamera>();
    // This frame passes while the parent is still unturned, so the rotation to be held is the
    // child's world rotation of (0, 30, 0).
    ctx.Frames(1);
    parent->transform()->SetEulerAngles(Vector3(0, 100, 20));
    ctx.Frames(1);
    EXPECT_LT(Quaternion::Angle(fixedGo->transform()->rotation(), Quaternion::Euler(0, 30, 0)), 0.01f);

    // Lookat: faces its target.
    auto* target = ctx.Create("Target");
    target->transform()->SetPosition(Vector3(5, 0, 5));
    auto* looker = ctx.Create("Looker")->AddComponent<Lookat>();
    looker->target = target->transform();
    ctx.Frames(1);
    // The target lies equally far along x and z, which puts it at a yaw of 45 degrees.
    EXPECT_NEAR(Yaw(looker->transform()), 45, 0.01f);

    // RotateToCamera: the camera's yaw with its own pitch and roll.
    auto* cam = ctx.Create("Main");
    cam->tag = Tags::MainCamera;
    cam->transform()->SetEulerAngles(Vector3(30, 70, 0));
    auto* turner = ctx.Create("Mirror");
    turner->transform()->SetEulerAngles(Vector3(10, 0, 5));
    turner->AddComponent<RotateToCamera>();
    ctx.Frames(2);
    const Vector3 e = turner->transform()->eulerAngles();
    EXPECT_NEAR(e.x, 10, 0.01f);
    EXPECT_NEAR(e.y, 70, 0.01f);
    EXPECT_NEAR(e.z, 5, 0.01f);
    // Covers two ways of having no camera: `turner` had one and loses it, while `orphan` starts
    // without any. Two messages over three frames mean one from each.
    Object::DestroyImmediate(cam);
    auto* orphan = ctx.Create("Orphan")->AddComponent<RotateToCamera>();
    ctx.Frames(3);
    // Both lost their camera: each says so once and stops.
    EXPECT_EQ(ctx.log().Count("Could not find Main Camra."), 2);
    EXPECT_FALSE(orphan->enabled);
    EXPECT_FALSE(turner->GetComponent<RotateToCamera>()->enabled);
}

TEST_F(SmallRigs, CamRotateSimpleTurnsWithTheJoystick) {
    auto* obj = ctx.Create("Obj");
    auto* rig = ctx.Create("Rig")->AddComponent<CamRotateSimple>();
    rig->camObj = obj->transform();
    rig->speed = 30;
    Input::SetAxis("Horizontal", 1);
    ctx.Seconds(1);
    // Full deflection for one second at speed 30 gives 30 degrees; the tolerance of 1 allows for a
    // frame more or less.
    EXPECT_NEAR(Yaw(obj->transform()), 30, 1);
    Input::SetAxis("Horizontal", 0);
}

TEST_F(SmallRigs, RaycastPicksOnlyEnemyCarsAndTheLastOneIsTheInstance) {
    auto* enemy = ctx.Create("Enemy");
    enemy->tag = Tags::Enemy;
    enemy->transform()->SetPosition(Vector3(0, 0, 20));
    enemy->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    auto* enemyCar = enemy->AddComponent<TVX_CarController>();
    // The wall carries a car controller too and stands straight ahead of the second ray, so the
    // missing enemy tag is what rules it out.
    auto* wall = ctx.Create("Wall");
    wall->transform()->SetPosition(Vector3(30, 0, 20));
    wall->AddComponent<BoxCollider>()->size = Vector3(2, 2, 2);
    wall->AddComponent<TVX_CarController>();

    auto* first = ctx.Create("Ray")->AddComponent<CameraRaycast>();
    auto* eye = ctx.Create("Ray1");
    eye->transform()->SetPosition(Vector3(30, 0, 0));
    auto* second = eye->AddComponent<CameraRaycast1>();
    auto* third = ctx.Create("Ray")->AddComponent<CameraRaycast>();
    ctx.Frames(1);
    // The two ray classes keep separate instances. `third` replaces `first` as the `CameraRaycast`
    // instance, yet `first` goes on finding targets of its own.
    EXPECT_EQ(CameraRaycast::Instance.get(), third);
    EXPECT_EQ(CameraRaycast1::Instance.get(), second);
    EXPECT_EQ(first->targetCar.get(), enemyCar);
    EXPECT_FALSE(second->targetCar) << "untagged: not a target";
    // The near face of the enemy's box is at z = 19, so a reach of 10 falls short of it.
    first->raycastDistance = 10;
    // Clearing the old hit first means that a null afterwards shows no new hit was made, not that
    // a miss clears the target.
    first->targetCar.reset();
    ctx.Frames(1);
    EXPECT_FALSE(first->targetCar) << "out of reach";
}

// CustomCameraAngle animates the camera of the mode over 0.1 s.
TEST_F(SmallRigs, CustomCameraAngleAnimatesTheModesCamera) {
    // The manager is wired by hand with both cameras, because `setCamera` picks one of them by
    // game mode. The gameplay camera and the chase camera therefore both exist in every row.
    auto* gpm = ctx.Create("GamePlayManager")->AddComponent<GamePlayManager>();
    auto* follow = ctx.Create("Main")->AddComponent<CameraMove>();
    gpm->CarCameraMove = follow;
    auto* chaseGo = ctx.Create("Chase");
    auto* chase = chaseGo->AddComponent<VehicleCamera>();
    gpm->TVX_Camera_ = chaseGo->AddComponent<TVX_ChaseCamera>();
    gpm->TVX_Camera_.get()->camera = chase;
    auto* angle = ctx.Create("Car")->AddComponent<CustomCameraAngle>();
    angle->cameraDistance = 12;
    angle->cameraHeight = 4;
    angle->cameraXRotation = 2;
    angle->TvxCamDistance = 7;
    angle->TvxCamHeight = 3;
    angle->TpsPitchAngle = 0.5f;

    const struct {
        const std::string* mode;
        // Open world takes these from `cameraDistance` and `cameraHeight`, career from the
        // `TvxCam` pair. The arena numbers match none of the fields set above.
        float dis, height;  // what the animated camera ends with
        bool chaseCam;
    } rows[] = {
        {&PrefsManager::OpenWorld, 12, 4, false},
        {&PrefsManager::CareerMode, 7, 3, true},
        {&PrefsManager::ArenaMode, 9.5f, 2.19f, true},
    };
    for (const auto& row : rows) {
        // Both cameras go back to known start values for each row; otherwise the result of the row
        // before would hide a missing or misdirected animation.
        follow->DistanceDefault = 9;
        follow->UpDefault = 3;
        follow->TargetRotation = 0.69f;
        chase->distance = 6;
        chase->height = 2.5f;
        PrefsManager::SetGameMode(*row.mode);
        angle->setCamera();
        // Three frames are about 0.05 s, half of the animation, so the distance must have left its
        // start without having reached its end.
        ctx.Frames(3);
        const float midDis = row.chaseCam ? chase->distance : follow->DistanceDefault;
        EXPECT_TRUE(midDis != (row.chaseCam ? 6.0f : 9.0f) && midDis != row.dis)
            << *row.mode << " " << midDis;
        ctx.Seconds(0.2f);
        // The comparison is exact, so the animation has to land on its target value and not merely
        // come close.
        EXPECT_EQ(row.chaseCam ? chase->distance : follow->DistanceDefault, row.dis) << *row.mode;
        EXPECT_EQ(row.chaseCam ? chase->height : follow->UpDefault, row.height) << *row.mode;
        // The other camera is left alone.
        EXPECT_EQ(row.chaseCam ? follow->DistanceDefault : chase->distance, row.chaseCam ? 9.0f : 6.0f);
        // Open world also animates the gameplay camera's rotation to `cameraXRotation`, which is 2
        // here; in the chase camera modes it keeps its 0.69.
        EXPECT_EQ(follow->TargetRotation, row.chaseCam ? 0.69f : 2.0f) << *row.mode;
    }
    // Read after the arena row, so the pitch must still be in place once another mode has been
    // applied.
    EXPECT_EQ(chase->pitchAngle, 0.5f) << "career sets the chase camera's pitch";

    PrefsManager::SetGameMode(PrefsManager::DemolitionMode);
    follow->DistanceDefault = 9;
    angle->setCamera();
    ctx.Seconds(0.2f);
    EXPECT_EQ(follow->DistanceDefault, 9) << "no camera change in other modes";

    auto* narrow = ctx.Create("Car2")->AddComponent<CustomCameraAngle>();
    narrow->OnlyRotation = true;
    // `setCamera` is never called on this one: with `OnlyRotation` set, a single frame is enough
    // to bring the pitch limits to -30 and 30.
    ctx.Frames(1);
    EXPECT_EQ(follow->minPitchAngle, -30);
    EXPECT_EQ(follow->maxPitchAngle, 30);
}
}  // namespace

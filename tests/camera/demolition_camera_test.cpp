// The demolition camera on a real demolition level, and the triggers that
// steer the cameras.
#include <string>

#include "camera/CameraDemolishSC.h"
#include "camera/CameraMove.h"
#include "camera/SecondCamCheck.h"
#include "camera/camReset.h"
#include "content/Content.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/AutoDriver.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/TestContext.h"

namespace {
// Each test starts on demolition level 0 with car 0 and its intro skipped. The three raw pointers
// are looked up once in SetUp and belong to the loaded scene, so a test that loads another scene
// has to fetch them again.
class DemolitionCamera : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        // The controller type, mode, level and car are all stored before the load, so whatever the
        // scene reads while it starts is already this level's setup.
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
        PrefsManager::SetGameMode(PrefsManager::DemolitionMode);
        PrefsManager::SetCurrentLevel(0);
        PrefsManager::SetSelectedPlayer(0);
        PrefsManager::SetFromOpenWorld(0);
        SceneManager::LoadSceneAsync("Gameplay");
        // The load is asynchronous, so a few frames must pass before the manager and its cameras
        // can be looked up.
        ctx.Frames(3);
        gpm = GamePlayManager::Instance.get();
        // A fatal failure in SetUp keeps googletest from running the test body, which is why the
        // tests use gpm, car and cam without checking them again.
        ASSERT_TRUE(gpm && gpm->activePlayerVehicle.get() && gpm->DemolishLevelCamera.get());
        car = gpm->activePlayerVehicle.get()->transform();
        cam = gpm->DemolishLevelCamera.get();
        if (auto* lm = LevelManager::instance.get()) lm->SkipIntro();
        ctx.Frames(1);
    }
    // Drives with the course's autodriver for `seconds`, checking the heading every frame.
    void DriveKeepingHeading(float seconds) {
        auto* lm = LevelManager::instance.get();
        // The driver sits on the level object. A missing level manager, level or component all end
        // up as null here and fail the same check.
        auto* driver = lm && lm->Level.get() ? lm->Level.get()->GetComponent<AutoDriver>() : nullptr;
        ASSERT_TRUE(driver);
        driver->enabled = true;
        // Time is counted in simulated frames of kFrame, not by the clock, so the number of checks
        // is the same on a slow machine.
        for (float t = 0; t < seconds; t += TestContext::kFrame) {
            ctx.Frames(1);
            const Vector3 e = cam->transform()->eulerAngles();
            // Euler angles wrap at 360, so a yaw of 359.9995 is really 0.0005 off north.
            // DeltaAngle takes the short way round, where a plain comparison with 0 would fail.
            ASSERT_NEAR(Mathf::DeltaAngle(e.y, 0), 0, 1e-3f) << "yaw at " << t << " s";
            ASSERT_NEAR(Mathf::DeltaAngle(e.z, 0), 0, 1e-3f) << "roll at " << t << " s";
            // With the arguments in this order a pitch of 30 gives 30 and passes, while 350, which
            // is 10 degrees upwards, gives -10 and fails.
            ASSERT_GT(Mathf::DeltaAngle(0, e.x), 0) << "looks down at " << t << " s";
        }
    }
    GamePlayManager* gpm = nullptr;
    Transform* car = nullptr;
    CameraDemolishSC* cam = nullptr;
};

TEST_F(DemolitionCamera, TakesOverFromTheFollowCameraAndFollowsTheCarFacingNorth) {
    EXPECT_FALSE(gpm->CarCameraMove.get()->enabled);
    EXPECT_TRUE(cam->enabled);
    ASSERT_TRUE(cam->car);
    EXPECT_EQ(cam->car.get()->parent(), car) << "the marker rides under the car";
    const float startZ = car->position().z;
    DriveKeepingHeading(6);
    // Caught up: at the offset from the marker, seen from behind and above.
    const Vector3 wanted = cam->car.get()->position() + cam->cameraOffset;
    // The car is still moving when this is measured, so the tolerance of 3 leaves room for a
    // camera that trails its wanted point.
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), wanted), 3.0f);
    EXPECT_GT(car->position().z, startZ + 20) << "the car drove up the course";
}

TEST_F(DemolitionCamera, RisesToTheFarOffsetAndKeepsItsHeading) {
    DriveKeepingHeading(2);
    // The damage controller's far shot raises the offset's height to 18.
    cam->cameraOffset.y = 18;
    DriveKeepingHeading(3);
    // Height is taken from the marker and not from the ground, so a rise or dip in the course does
    // not affect the result.
    const float above = cam->transform()->position().y - cam->car.get()->position().y;
    EXPECT_NEAR(above, 18, 0.5f);
}

TEST_F(DemolitionCamera, SecondCamCheckSlowsTimeAndLiftsTheShotForThePlayerOnly) {
    auto* zone = ctx.Create("SecondCamCheck");
    zone->AddComponent<SecondCamCheck>();
    const Vector3 before = cam->cameraOffset;
    auto* other = ctx.Create("Crate");
    other->layer = Layers::LooseProps;
    auto* crate = other->AddComponent<BoxCollider>();
    // The handler is called directly, so the zone needs no collider and no physics step. The crate
    // goes first, while time scale and offset are still untouched; after the car's entry there
    // would be nothing left to compare.
    zone->GetComponent<SecondCamCheck>()->OnTriggerEnter(*crate);
    EXPECT_EQ(Time::timeScale, 1);
    EXPECT_EQ(cam->cameraOffset, before);

    Collider* body = car->gameObject()->GetComponent<Collider>();
    ASSERT_TRUE(body && car->gameObject()->layer == Layers::PlayerCar);
    zone->GetComponent<SecondCamCheck>()->OnTriggerEnter(*body);
    EXPECT_FLOAT_EQ(Time::timeScale, 0.6f);
    // Only x survives: an offset of (x, y, z) becomes (x, 8.5, 0).
    EXPECT_EQ(cam->cameraOffset, Vector3(before.x, 8.5f, 0));
}

TEST_F(DemolitionCamera, CamResetStopsTheFollowCameraForThePlayerOnly) {
    CameraMove* follow = gpm->CarCameraMove.get();
    // The follow camera is disabled in this mode, so it is given the car by hand; otherwise an
    // empty target at the end would prove nothing.
    follow->target = car;
    auto* zone = ctx.Create("camReset");
    auto* reset = zone->AddComponent<camReset>();
    auto* other = ctx.Create("Crate");
    other->layer = Layers::LooseProps;
    reset->OnTriggerEnter(*other->AddComponent<BoxCollider>());
    EXPECT_EQ(follow->target.get(), car);
    reset->OnTriggerEnter(*car->gameObject()->GetComponent<Collider>());
    EXPECT_FALSE(follow->target);
}
}  // namespace

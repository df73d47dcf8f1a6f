// The cameras of the real play scenes with a catalogue car taken for a drive.
#include <cmath>
#include <string>

#include "camera/CameraMove.h"
#include "camera/CustomCameraAngle.h"
#include "content/Content.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/vehicle/VehicleCamera.h"
#include "tests/support/TestContext.h"

namespace {
// A long car (5.4 m), so its camera values differ from the cameras' own defaults.
constexpr int kLongCar = 7;

// Registers the content once per test and leaves loading to Enter, so one test can walk through
// several modes. Every load replaces the scene, which is why the manager and the chase camera are
// looked up afresh through the static helpers and not kept in members.
class PlayCameras : public EngineTest {
protected:
    void SetUp() override { RegisterContent(); }

    // Stores the car, mode and level first and loads last, so the scene starts with these choices
    // in place. Career and open world share one scene and are told apart by the stored mode; the
    // arena has its own.
    void Enter(const std::string& mode, bool fromOpenWorld) {
        PrefsManager::SetPlayerState(kLongCar);
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetCurrentLevel(0);
        PrefsManager::SetSelectedPlayer(kLongCar);
        PrefsManager::SetFromOpenWorld(fromOpenWorld ? 1 : 0);
        SceneManager::LoadSceneAsync(mode == PrefsManager::ArenaMode ? "Arena" : "Gameplay");
        // The arena takes the car for its drive half a second in.
        ctx.Seconds(1.5f);
    }
    static GamePlayManager* Gpm() { return GamePlayManager::Instance.get(); }
    // Null when the manager, its chase camera component or that component's vehicle camera is
    // missing, so callers need a single check.
    static VehicleCamera* Chase() {
        auto* chase = Gpm() ? Gpm()->TVX_Camera_.get() : nullptr;
        return chase ? chase->camera.get() : nullptr;
    }
};

TEST_F(PlayCameras, DrivenCatalogueCarSetsItsCameraAngleInEachMode) {
    const struct {
        const std::string* mode;
        bool fromOpenWorld;
    } rows[] = {
        {&PrefsManager::CareerMode, false},
        {&PrefsManager::OpenWorld, true},
        {&PrefsManager::ArenaMode, false},
    };
    for (const auto& row : rows) {
        // The open world row has to come in with the flag set: with it at 0 a fresh open world
        // starts on foot, and there would be no active vehicle to inspect.
        Enter(*row.mode, row.fromOpenWorld);
        ASSERT_TRUE(Gpm()) << *row.mode;
        TVX_CarController* car = Gpm()->activePlayerVehicle.get();
        ASSERT_TRUE(car) << *row.mode;
        auto* angle = car->thisCarCustomCarAngle.get();
        ASSERT_TRUE(angle) << *row.mode << ": the car carries no camera angle";
        // The reference held by the controller must be the component on this very car, not one
        // belonging to another car.
        EXPECT_EQ(angle, car->GetComponent<CustomCameraAngle>());
        if (*row.mode == PrefsManager::OpenWorld) {
            auto* follow = Gpm()->CarCameraMove.get();
            ASSERT_TRUE(follow);
            // 9 is CameraMove's own default distance. Being above it matters for the next line,
            // which could otherwise pass with a camera that was never given the car's values.
            EXPECT_GT(angle->cameraDistance, 9) << "a long car is seen from further back";
            EXPECT_EQ(follow->DistanceDefault, angle->cameraDistance);
            EXPECT_EQ(follow->UpDefault, angle->cameraHeight);
            EXPECT_EQ(follow->TargetRotation, angle->cameraXRotation);
        } else {
            auto* chase = Chase();
            ASSERT_TRUE(chase) << *row.mode;
            const bool career = *row.mode == PrefsManager::CareerMode;
            if (career) {
                EXPECT_GT(angle->TvxCamDistance, 6) << "a long car is seen from further back";
                EXPECT_EQ(chase->pitchAngle, angle->TpsPitchAngle);
            }
            // Career and arena drive the same chase camera from different fields of the car's
            // component, so distance and height are each picked by mode. The pitch is compared for
            // career alone.
            EXPECT_EQ(chase->distance, career ? angle->TvxCamDistance : angle->ArenaTvxTpsDistance)
                << *row.mode;
            EXPECT_EQ(chase->height, career ? angle->TvxCamHeight : angle->ArenaTvxTpsHeight) << *row.mode;
        }
    }
}

TEST_F(PlayCameras, ChaseCameraBlastDriftsOnItsPivotWithoutErrors) {
    Enter(PrefsManager::CareerMode, false);
    auto* chase = Gpm() ? Gpm()->TVX_Camera_.get() : nullptr;
    ASSERT_TRUE(chase && Chase());
    Transform* cam = Chase()->transform();
    // Taken in world space, since the blast puts the camera under a new parent and local positions
    // before and after could not be compared.
    const Vector3 before = cam->position();
    Transform* car = Gpm()->activePlayerVehicle.get()->transform();
    // Emptied after the scene has started, so the loop below sees only what the blast and its
    // drift write to the log.
    ctx.log().Clear();

    chase->OnCarBlast();
    ctx.Seconds(1.6f);
    // Only a refused parenting fails the test; other messages are let through.
    for (const LogLine& line : ctx.log().lines())
        EXPECT_EQ(line.text.find("cannot parent"), std::string::npos) << line.text;
    auto* pivot = chase->CameraParent.get();
    ASSERT_TRUE(pivot);
    EXPECT_NE(pivot, chase->gameObject()) << "the pivot is a rig of its own";
    EXPECT_EQ(cam->parent(), pivot->transform());
    // With no parent of its own the pivot moves in world axes, so the drift measured below does
    // not depend on which way the car was facing.
    EXPECT_EQ(pivot->transform()->parent(), nullptr);
    // 7 along world -x and 4 up; the shake is over by now.
    const Vector3 moved = cam->position() - before;
    EXPECT_NEAR(moved.x, -7, 0.05f);
    EXPECT_NEAR(moved.y, 4, 0.05f);
    EXPECT_NEAR(moved.z, 0, 0.05f);
    // Drifting, it turns to keep the blown-up car in the middle of the picture.
    const Vector3 toCar = (car->position() - cam->position()).normalized();
    // Both vectors have length 1, so their dot product is the cosine of the angle between them: it
    // must exceed about 0.966, which keeps the car within 15 degrees of the view's centre.
    EXPECT_GT(Vector3::Dot(cam->forward(), toCar), std::cos(15 * Mathf::Deg2Rad));
}
}  // namespace

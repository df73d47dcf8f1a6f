// The gameplay camera on the real gameplay scene: the opening swing, walls,
// the field-of-view pull, the blast shot and the camera shake.
#include <cmath>
#include <string>

#include "camera/CameraMove.h"
#include "camera/CameraShaker.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestContext.h"

namespace {
// The open world with the player in car 0, parked on the south road facing north.
class OpenWorldCamera : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        SceneManager::LoadSceneAsync("Gameplay");
        ctx.Frames(2);
        ASSERT_TRUE(GameManager::instance.get());
        GameManager::instance.get()->OpenworldPlayerPos = kParked;
        GameManager::instance.get()->OpenworldPlayerRot = Vector3(0, 0, 0);
        GameManager::instance.get()->OpenworldPoseSaved = true;
        PrefsManager::SetGameMode(PrefsManager::OpenWorld);
        PrefsManager::SetCurrentLevel(0);
        PrefsManager::SetSelectedPlayer(0);
        PrefsManager::SetFromOpenWorld(1);
        SceneManager::LoadSceneAsync("Gameplay");
        ctx.Frames(3);
        auto* gpm = GamePlayManager::Instance.get();
        ASSERT_TRUE(gpm && gpm->activePlayerVehicle.get() && gpm->CarCameraMove.get());
        car = gpm->activePlayerVehicle.get()->transform();
        cam = gpm->CarCameraMove.get();
    }
    // Where the camera is in the car's own frame.
    Vector3 SeenFromCar() const { return car->InverseTransformPoint(cam->transform()->position()); }
    // The camera's distance from the point it looks at.
    float Reach() const { return Vector3::Distance(cam->transform()->position(), cam->targetPosition); }

    static constexpr Vector3 kParked{0, 0.5f, -100};
    Transform* car = nullptr;
    CameraMove* cam = nullptr;
};

TEST_F(OpenWorldCamera, StartsTurnedAwayAndSpringsBackBehindTheCar) {
    EXPECT_EQ(cam->target.get(), car);
    // The opening frames show the car from the side and front, not from behind.
    EXPECT_LT(cam->rotateView.y, -90);
    EXPECT_GT(SeenFromCar().z, -2) << "camera " << ToString(SeenFromCar());
    EXPECT_TRUE(cam->isRotation);

    ctx.Seconds(8);
    EXPECT_FALSE(cam->isRotation) << "settled";
    EXPECT_NEAR(cam->rotateView.x, cam->TargetRotation, 1e-4f);
    EXPECT_EQ(cam->rotateView.y, 0);
    EXPECT_EQ(cam->rotateView.z, 0);
    const Vector3 seen = SeenFromCar();
    EXPECT_LT(seen.z, -7) << ToString(seen);
    EXPECT_NEAR(seen.x, 0, 0.3f) << ToString(seen);
    EXPECT_GT(seen.y, cam->UpDefault) << ToString(seen);
    EXPECT_NEAR(Reach(), cam->DistanceDefault, 0.3f);
    // The car is in the middle of the picture.
    const Vector3 v = cam->thisCamera.get()->WorldToViewportPoint(car->position());
    EXPECT_NEAR(v.x, 0.5f, 0.05f);
    EXPECT_GT(v.z, 0);
}

TEST_F(OpenWorldCamera, WallsOfTheSceneLayersPullTheCameraIn) {
    ctx.Seconds(8);
    const int sceneMask = cam->layerMask;
    const struct {
        int layer;
        int mask;
        float behind;  // how far behind the car the wall stands
        bool pulledIn;
    } rows[] = {
        {Layers::Default, sceneMask, 5, true},           // buildings and course walls
        {Layers::WallBricks, sceneMask, 5, true},        // a brick wall
        {Layers::WallBricksBroken, sceneMask, 5, true},  // bricks knocked loose
        {Layers::Default, sceneMask, 1.5f, true},        // right behind the car: it must stay in the picture
        {Layers::Default, 8, 5, false},                  // the old mask reached layer 3 only
        {Layers::Ground, sceneMask, 5, false},
    };
    for (const auto& row : rows) {
        cam->layerMask = row.mask;
        auto* wall = ctx.Create("Wall");
        wall->layer = row.layer;
        wall->transform()->SetPosition(car->position() - car->forward() * row.behind + Vector3(0, 3, 0));
        wall->AddComponent<BoxCollider>()->size = Vector3(20, 12, 0.5f);
        ctx.Frames(1);
        const std::string what = "layer " + std::to_string(row.layer) + " mask " + std::to_string(row.mask);
        if (row.pulledIn) {
            EXPECT_LT(Reach(), row.behind) << what;
            // In front of the wall, on the car's side of it, with the car in the picture.
            EXPECT_GT(SeenFromCar().z, -row.behind) << what;
            const Vector3 v = cam->thisCamera.get()->WorldToViewportPoint(car->position());
            EXPECT_TRUE(v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1)
                << what << " " << ToString(v);
        } else {
            EXPECT_NEAR(Reach(), cam->DistanceDefault, 0.3f) << what;
        }
        Object::Destroy(wall);
        ctx.Frames(2);
        EXPECT_NEAR(Reach(), cam->DistanceDefault, 0.3f) << what << ": back out once the wall is gone";
    }
}

TEST_F(OpenWorldCamera, PullEffectWidensTheViewAndBringsItBack) {
    Camera* view = cam->thisCamera.get();
    ASSERT_TRUE(view);
    EXPECT_EQ(view->fieldOfView, 60);
    cam->PullEffect(true);
    ctx.Seconds(0.3f);
    EXPECT_GT(view->fieldOfView, 60);
    EXPECT_LT(view->fieldOfView, 64);
    ctx.Seconds(0.5f);
    EXPECT_FLOAT_EQ(view->fieldOfView, 64);
    // Let go half-way through a pull: it turns back from where it is.
    cam->PullEffect(true);
    ctx.Seconds(0.1f);
    cam->PullEffect(false);
    ctx.Seconds(0.5f);
    EXPECT_FLOAT_EQ(view->fieldOfView, 60);
}

TEST_F(OpenWorldCamera, BlastShotDriftsTheCameraShakesItAndStopsTheCar) {
    ctx.Seconds(8);
    auto* driven = GamePlayManager::Instance.get()->activePlayerVehicle.get();
    auto* shaker = cam->GetComponent<CameraShaker>();
    ASSERT_TRUE(shaker);
    EXPECT_FALSE(shaker->enabled);
    const Vector3 start = cam->transform()->position();
    const Quaternion facing = cam->transform()->rotation();

    cam->OnCarBlast();
    EXPECT_FALSE(cam->target);
    EXPECT_FALSE(cam->isFollowPitch);
    if (auto* health = driven->CarDamageControllerSC.get()) {
        EXPECT_TRUE(health->cameraIsFar);
    }
    EXPECT_TRUE(shaker->enabled);
    ctx.Seconds(0.4f);
    EXPECT_GT(cam->transform()->localPosition().magnitude(), 1e-3f) << "the shake moves the camera";
    ctx.Seconds(1.3f);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), start + Vector3(-7, 4, 0)), 0.01f);
    EXPECT_LT(Quaternion::Angle(cam->transform()->rotation(), facing), 0.1f) << "it keeps its orientation";
    EXPECT_TRUE(driven->enabled) << "still driving 1.7 s after the blast";
    ctx.Seconds(0.4f);
    EXPECT_FALSE(driven->enabled);
    EXPECT_FALSE(driven->controller.get()->enabled);
}

TEST_F(OpenWorldCamera, ShakerShakesOnlyWhenSwitchedOnAndSettlesBack) {
    ctx.Seconds(8);
    cam->target.reset();  // hold the camera still
    auto* shaker = cam->GetComponent<CameraShaker>();
    Transform* t = cam->transform();
    const Vector3 rest = t->localPosition();
    ctx.Seconds(0.5f);
    EXPECT_EQ(t->localPosition(), rest) << "off: no shake";

    // Switched off again within the frame: no shake either.
    shaker->enabled = true;
    shaker->enabled = false;
    ctx.Seconds(0.5f);
    EXPECT_EQ(t->localPosition(), rest);

    shaker->enabled = true;
    float furthest = 0;
    for (int i = 0; i < 30; ++i) {
        ctx.Frames(1);
        furthest = std::max(furthest, Vector3::Distance(t->localPosition(), rest));
    }
    EXPECT_GT(furthest, 0.05f);
    EXPECT_LE(furthest, shaker->strength * 1.8f);
    ctx.Seconds(1);
    EXPECT_LT(Vector3::Distance(t->localPosition(), rest), 1e-4f) << "back where it was";
}
}  // namespace

namespace {
using OnFootCamera = EngineTest;

TEST_F(OnFootCamera, AFreshOpenWorldStartFollowsTheWalker) {
    RegisterContent();
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    PrefsManager::SetCurrentLevel(0);
    PrefsManager::SetSelectedPlayer(0);
    PrefsManager::SetFromOpenWorld(0);
    SceneManager::LoadSceneAsync("Gameplay");
    ctx.Frames(3);
    auto* gpm = GamePlayManager::Instance.get();
    ASSERT_TRUE(gpm && gpm->CarCameraMove.get() && gpm->HumanChracter.get());
    EXPECT_EQ(gpm->activePlayerVehicle.get(), nullptr) << "on foot";
    CameraMove* cam = gpm->CarCameraMove.get();
    Transform* walker = gpm->HumanChracter.get()->transform();
    EXPECT_EQ(cam->target.get(), walker);
    ctx.Seconds(8);
    const Vector3 v = cam->thisCamera.get()->WorldToViewportPoint(walker->position());
    EXPECT_TRUE(v.z > 0 && v.x > 0.3f && v.x < 0.7f && v.y > 0 && v.y < 1) << ToString(v);
    EXPECT_LT(Vector3::Distance(cam->transform()->position(), walker->position()), 15);
}
}  // namespace

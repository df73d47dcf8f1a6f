// A whole career course driven by the autodriver, with the cameras' pose
// checked in every frame of normal driving.
#include <sstream>
#include <string>
#include <vector>

#include "camera/CameraMove.h"
#include "content/Content.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/AutoDriver.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/Camera.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/TestContext.h"

namespace {
// What one camera did over the run.
struct Record {
    std::string name;
    int frames = 0;
    int outOfView = 0;
    int insideCollider = 0;
    std::string firstFault;

    void Check(const Camera& cam, Vector3 carPos, float t) {
        ++frames;
        const Vector3 v = cam.WorldToViewportPoint(carPos);
        const bool seen = v.z > 0 && v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1;
        const Vector3 at = cam.transform()->position();
        // Anything solid the near plane would clip into. Moving props (a body the
        // physics moves, like the bobbing crash-press head) are passed through by
        // design: the camera dodges walls, bricks and the static blocks only.
        std::vector<Collider*> solid;
        for (Collider* c : Physics::OverlapSphere(at, 0.1f)) {
            Rigidbody* body = c->attachedRigidbody();
            if (!body || body->isKinematic) solid.push_back(c);
        }
        if (!seen) ++outOfView;
        if (!solid.empty()) ++insideCollider;
        if ((!seen || !solid.empty()) && firstFault.empty()) {
            std::ostringstream s;
            s << name << " at " << t << " s: car in viewport (" << v.x << ", " << v.y << ", " << v.z << ")";
            if (!solid.empty()) s << ", inside " << solid.front()->gameObject()->name;
            firstFault = s.str();
        }
    }
};

class CameraScenario : public EngineTest, public ::testing::WithParamInterface<int> {
protected:
    void SetUp() override {
        RegisterContent();
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    }
};

// An early course, a middle one and the last, with its walls and jumps.
INSTANTIATE_TEST_SUITE_P(Career, CameraScenario, ::testing::Values(2, 8, 14));

TEST_P(CameraScenario, CareerCourseKeepsTheCarInViewAndTheCamerasOutOfWalls) {
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    PrefsManager::SetCurrentLevel(GetParam());
    PrefsManager::SetSelectedPlayer(0);
    PrefsManager::SetFromOpenWorld(0);
    SceneManager::LoadSceneAsync("Gameplay");
    ctx.Frames(2);
    auto* gpm = GamePlayManager::Instance.get();
    ASSERT_TRUE(gpm && gpm->activePlayerVehicle.get());
    Ref<TVX_CarController> car = gpm->activePlayerVehicle;
    auto* lm = LevelManager::instance.get();
    auto* driver = lm->Level.get() ? lm->Level.get()->GetComponent<AutoDriver>() : nullptr;
    ASSERT_TRUE(driver);
    driver->enabled = true;
    Camera* follow = gpm->CarCameraMove.get()->thisCamera.get();
    auto* chase = gpm->TVX_Camera_.get();
    ASSERT_TRUE(follow && chase);
    Camera* chaseView = chase->GetComponent<Camera>();

    // The gameplay camera, and the chase camera the career mode draws over it.
    Record records[] = {{"gameplay camera"}, {"chase camera"}};
    float t = 0;
    for (; t < 240; t += TestContext::kFrame) {
        ctx.Frames(1);
        auto* now = car.get();
        UiManager* ui = UiManager::instance.get();
        ASSERT_TRUE(now && ui);
        // Normal driving: after the first second, before the finish or a failure.
        if (ui->isLevelComplete || ui->isLevelFailed || driver->finished) break;
        if (t < 1) continue;
        const Vector3 carPos = now->transform()->position();
        records[0].Check(*follow, carPos, t);
        if (chaseView->isActiveAndEnabled()) records[1].Check(*chaseView, carPos, t);
    }
    EXPECT_TRUE(driver->finished) << "the course was driven to its end, at " << t << " s";
    for (const Record& r : records) {
        EXPECT_GT(r.frames, 600) << r.name;
        EXPECT_EQ(r.outOfView, 0) << r.firstFault;
        EXPECT_EQ(r.insideCollider, 0) << r.firstFault;
    }
}
}  // namespace

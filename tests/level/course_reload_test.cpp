// A course rebuilt in place from a changed layout while it is played: what
// play changed carries over, and the car stays only where the new road holds it.
#include <string>
#include <vector>

#include "content/Content.h"
#include "content/levels/CourseLayout.h"
#include "content/levels/CourseReload.h"
#include "core/PrefsManager.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "level/AutoDriver.h"
#include "level/Coin.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/TestContext.h"

namespace {
// The fixture starts career level 0 with its autodriver on and reads the Career/Level1 file into
// layout. A test edits that copy, hands it to ReloadRunningCourse and compares the running game
// with what it noted before the call. The helpers find the course through LevelManager at each
// call, because a rebuild puts another object there and a pointer kept from before would still
// mean the old course.
class CourseReloadTest : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
        PrefsManager::SetGameMode(PrefsManager::CareerMode);
        PrefsManager::SetCurrentLevel(0);
        PrefsManager::SetSelectedPlayer(0);
        PrefsManager::SetFromOpenWorld(0);
        SceneManager::LoadSceneAsync("Gameplay");
        ctx.Frames(2);
        // Driver() goes through Course() with no null check, so a missing course has to end the
        // setup here.
        ASSERT_NE(Course(), nullptr);
        Driver()->enabled = true;
        std::string error;
        ASSERT_TRUE(content::LoadCourseLayout(content::CourseFile("Career/Level1"), layout, error)) << error;
    }
    static GameObject* Course() {
        LevelManager* lm = LevelManager::instance.get();
        return lm ? lm->Level.get() : nullptr;
    }
    static UiManager* Ui() { return UiManager::instance.get(); }
    static AutoDriver* Driver() { return Course()->GetComponent<AutoDriver>(); }
    static Vector3 CarAt() { return ActivePlayerCar()->transform()->position(); }
    static int CoinsTaken() {
        int n = 0;
        // A coin counts as taken when its own object is inactive, so the search has to include
        // inactive children or the count would stay 0.
        for (Coin* c : Course()->GetComponentsInChildren<Coin>(true))
            n += c->gameObject()->activeSelf() ? 0 : 1;
        return n;
    }
    content::CourseLayout layout;
};

// Compares x and z to within 1 cm and leaves the height out, so a block reported at (4.5, y, 140)
// matches for whatever y the rebuild gave it.
bool HasBlockAt(const content::CourseReload& r, float x, float z) {
    for (const Vector3& b : r.blocks)
        if (std::abs(b.x - x) < 0.01f && std::abs(b.z - z) < 0.01f) return true;
    return false;
}
}  // namespace

TEST_F(CourseReloadTest, AMovedBlockKeepsTheCarTheCoinsTakenAndTheDriversProgress) {
    ctx.Seconds(12);
    const Vector3 before = CarAt();
    const int taken = CoinsTaken(), passed = Driver()->passed;
    // With no coin taken, the carry-over checks below would hold even for a course that started
    // afresh.
    ASSERT_GT(taken, 0);
    ASSERT_GT(passed, 1);
    GameObject* old = Course();
    layout.pieces[1].at = Vector2(4.5, 140);  // the second block, further off the route

    const content::CourseReload r = content::ReloadRunningCourse(layout);
    ASSERT_TRUE(r.rebuilt) << r.why;
    EXPECT_NE(Course(), old);
    EXPECT_TRUE(r.carKept);
    // No frame runs between the two readings, so any distance here comes from the rebuild and not
    // from driving.
    EXPECT_LT(Vector3::Distance(CarAt(), before), 0.01f);
    EXPECT_TRUE(HasBlockAt(r, 4.5f, 140));
    EXPECT_FALSE(HasBlockAt(r, 3, 140));
    EXPECT_EQ(CoinsTaken(), taken);
    EXPECT_TRUE(Driver()->enabled);
    EXPECT_EQ(Driver()->passed, passed);
    EXPECT_EQ(Course()->GetComponent<LevelProperties>()->levelIntro.get(), nullptr) << "the intro plays once";
    // The driver drives the rebuilt course to its end.
    for (int s = 0; s < 60 && !Ui()->isLevelComplete; ++s) ctx.Seconds(1);
    EXPECT_TRUE(Ui()->isLevelComplete);
    EXPECT_FALSE(Ui()->isLevelFailed);
}

TEST_F(CourseReloadTest, WithTheRoadGoneFromUnderTheCarItIsPutOnTheRoute) {
    ctx.Seconds(6);
    // The whole course 40 m to the side: nothing is left under the car.
    auto shift = [](Vector2& p) { p.x += 40; };
    // Some pieces are placed by at and others by points, so both are moved. Route and coins follow
    // by the same 40 m, which keeps the course's own shape.
    for (auto& piece : layout.pieces) {
        shift(piece.at);
        for (Vector2& p : piece.points) shift(p);
    }
    for (Vector3& c : layout.route) c.x += 40;
    for (Vector3& c : layout.coins) c.x += 40;
    const content::CourseReload r = content::ReloadRunningCourse(layout);
    ASSERT_TRUE(r.rebuilt) << r.why;
    EXPECT_FALSE(r.carKept);
    const Vector3 at = CarAt();
    // The first straight runs along x = 0, so after the shift the car belongs at 0 + 40 = 40.
    EXPECT_NEAR(at.x, 40, 0.5f) << "on the shifted route's first straight";
    ctx.Seconds(3);
    EXPECT_FALSE(Ui()->isLevelFailed) << "it drives on rather than falling";
    EXPECT_GT(CarAt().z, at.z + 5);
}

TEST_F(CourseReloadTest, AfterTheLevelIsOverAChangeWaitsForTheNextStart) {
    // The flag is set by hand, which ends the level without having to crash the car. The layout is
    // left as loaded, so the refusal can only come from the level's state.
    Ui()->isLevelFailed = true;
    GameObject* old = Course();
    const content::CourseReload r = content::ReloadRunningCourse(layout);
    EXPECT_FALSE(r.rebuilt);
    EXPECT_NE(r.why.find("next start"), std::string::npos) << r.why;
    EXPECT_EQ(Course(), old);
}

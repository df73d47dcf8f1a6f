// The set pieces in the real scenes: a cannon shot on a career course, a pane
// driven through, a demolition run under the piece cap, a dummy knocked limp in
// the open world; and whole runs through the game binary.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/PrefsManager.h"
#include "damage/BreakGlass.h"
#include "damage/Cannon.h"
#include "damage/PieceBudget.h"
#include "damage/RagdollEffect.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/AutoDriver.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/Scene.h"
#include "platform/movers/SplineMover.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/NoAdverts.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Fixture for the tests that load the real Gameplay scene. Enter chooses mode and level and loads
// it, StartDriver lets the AutoDriver steer, and RunUntil steps frames until a condition holds.
// Car, Body and ChaseCamera look their object up again at each call and give null when a link on
// the way is absent, so they are of use after Enter, not before.
class DestructionScenes : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    }
    // LoadSceneAsync takes nothing but the scene's name, so mode, level and player reach the scene
    // through the prefs and have to be written before the load.
    void Enter(const std::string& mode, int level) {
        PrefsManager::SetGameMode(mode);
        PrefsManager::SetCurrentLevel(level);
        PrefsManager::SetSelectedPlayer(0);
        PrefsManager::SetFromOpenWorld(0);
        SceneManager::LoadSceneAsync("Gameplay");
        // The load is asynchronous: two frames pass before a test looks for objects in the scene.
        ctx.Frames(2);
    }
    static TVX_CarController* Car() {
        auto* gm = GamePlayManager::Instance.get();
        return gm ? gm->activePlayerVehicle.get() : nullptr;
    }
    static Rigidbody* Body() {
        auto* car = Car();
        return car && car->controller.get() ? car->controller.get()->rigid.get() : nullptr;
    }
    static GameObject* ChaseCamera() {
        auto* gm = GamePlayManager::Instance.get();
        return gm && gm->TVX_Camera_.get() ? gm->TVX_Camera_.get()->gameObject() : nullptr;
    }
    // A failed ASSERT returns from this helper alone. The failure is recorded, but the calling
    // test goes on with its next line.
    void StartDriver() {
        auto* lm = LevelManager::instance.get();
        ASSERT_TRUE(lm && lm->Level.get());
        auto* driver = lm->Level.get()->GetComponent<AutoDriver>();
        ASSERT_TRUE(driver);
        driver->enabled = true;
    }
    // Frames until `done` holds or `seconds` of game time have passed; false on time out.
    template <class Fn>
    bool RunUntil(float seconds, Fn done) {
        // Time is counted in steps of one frame, and `done` is asked after each step. A condition
        // that already holds therefore still costs one frame, and with zero seconds the answer is
        // false without asking.
        for (float t = 0; t < seconds; t += TestContext::kFrame) {
            ctx.Frames(1);
            if (done()) return true;
        }
        return false;
    }
};

TEST_F(DestructionScenes, ACareerCannonFiresTheCarThroughItsWallsAndGivesTheChaseCameraBack) {
    Enter(PrefsManager::CareerMode, 10);
    StartDriver();
    auto* cannon = FindObjectOfType<Cannon>();
    ASSERT_NE(cannon, nullptr);
    ASSERT_NE(ChaseCamera(), nullptr);
    // SingleCall goes up when the cannon takes the car, so this wait ends at the loading, before
    // the shot. The checks below rely on that: the car is still held kinematic.
    ASSERT_TRUE(RunUntil(40, [&] { return cannon->SingleCall; })) << "the car reaches the cannon";
    EXPECT_FALSE(ChaseCamera()->activeSelf()) << "the fly-by's view";
    EXPECT_TRUE(cannon->cameraPos.get()->gameObject()->activeInHierarchy());
    EXPECT_TRUE(Body()->isKinematic);
    // The body turning dynamic again is the shot itself. With three walls it comes about 3.5 s
    // after loading, inside the 5 s allowed.
    ASSERT_TRUE(RunUntil(5, [&] { return !Body()->isKinematic; }));
    // The walls stand one behind the other along z, so passing the last one by 5 units means that
    // all of them are behind the car.
    const float lastWall = cannon->Walls.back().get()->transform()->position().z;
    ASSERT_TRUE(RunUntil(5, [&] { return Car()->transform()->position().z > lastWall + 5; }))
        << "through all three walls";
    // The copies' bricks are scattered, the static walls still hidden.
    int moved = 0;
    // Each brick adds 0 or 1: it counts when it still moves faster than 0.5 or is above 3.5 in
    // height. A brick lying still on the road adds nothing, and one that is both high and fast
    // counts once.
    for (auto& copy : cannon->RigidWalls)
        for (auto* brick : copy.get()->GetComponentsInChildren<Rigidbody>())
            moved += brick->velocity().magnitude() > 0.5f || brick->transform()->position().y > 3.5f;
    EXPECT_GT(moved, 6);
    for (auto& w : cannon->Walls) EXPECT_FALSE(w.get()->activeSelf());
    ASSERT_TRUE(RunUntil(8, [&] { return ChaseCamera()->activeSelf(); })) << "the chase camera comes back";
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Info, "Cutscene complete"));
    EXPECT_FALSE(cannon->cameraPos.get()->gameObject()->activeInHierarchy());
    EXPECT_FALSE(UiManager::instance.get()->isLevelFailed);
}

TEST_F(DestructionScenes, ACarAtSpeedDrivesOnThroughACareerPane) {
    Enter(PrefsManager::CareerMode, 1);
    StartDriver();
    auto* pane = FindObjectOfType<BreakGlass>();
    ASSERT_NE(pane, nullptr);
    const float at = pane->transform()->position().z;
    // The speed is sampled 8 units short of the pane, before the glass can have any effect on it,
    // and compared 8 units behind it.
    ASSERT_TRUE(RunUntil(30, [&] { return Car()->transform()->position().z > at - 8; }));
    const float before = Body()->velocity().magnitude();
    EXPECT_GT(before, 8) << "at speed";
    ASSERT_TRUE(RunUntil(5, [&] { return Car()->transform()->position().z > at + 8; }))
        << "through, not stopped";
    EXPECT_TRUE(pane->broken());
    EXPECT_FALSE(pane->GlassMesh.get()->activeSelf());
    // A car that came at 10 must still do more than 8 after the pane.
    EXPECT_GT(Body()->velocity().magnitude(), before * 0.8f) << "hardly slowed";
    EXPECT_GT(PieceBudget::Live(), 10) << "the shards fly";
}

TEST_F(DestructionScenes, AFullSpeedDemolitionRunBurstsTheWallWithThePiecesNeverAboveTheCap) {
    // The cap is set before the scene loads, so that it already holds for the first piece that
    // breaks loose.
    PieceBudget::cap = 60;
    Enter(PrefsManager::DemolitionMode, 0);
    StartDriver();
    int most = 0;
    bool complete = RunUntil(80, [&] {
        // Live is sampled once a frame, which could miss a peak inside a frame. MostLive below is
        // the budget's own record of the peak.
        most = std::max(most, PieceBudget::Live());
        // The UiManager is fetched anew and checked for null each frame; without one the run
        // simply goes on until the 80 s are over.
        auto* ui = UiManager::instance.get();
        return ui && ui->isLevelComplete;
    });
    EXPECT_TRUE(complete);
    EXPECT_LE(most, 60);
    // Exactly 60 shows that the cap was reached. A run that broke only a few bricks would also
    // pass the check above, but not this one.
    EXPECT_EQ(PieceBudget::MostLive(), 60) << "the wall alone has more bricks than that";
    EXPECT_GT(PieceBudget::Retired(), 0);
}

// The player on foot walks into a crash-test dummy on its round.
TEST_F(DestructionScenes, TheWalkerKnocksAnOpenWorldDummyLimp) {
    Enter(PrefsManager::OpenWorld, 0);
    auto* lm = LevelManager::instance.get();
    ASSERT_TRUE(lm && lm->HumanCharacter.get());
    std::vector<RagdollEffect*> dummies = FindObjectsOfType<RagdollEffect>();
    ASSERT_FALSE(dummies.empty());
    RagdollEffect* dummy = dummies.front();
    // A second of walking has to take the dummy more than half a unit from the first point of its
    // path.
    ctx.Seconds(1);
    EXPECT_GT(Vector3::Distance(dummy->transform()->position(), dummy->splineMover.get()->points.front()),
              0.5f)
        << "walking its round";
    // Put the walker in its way.
    Transform* walker = lm->HumanCharacter.get()->transform();
    // The walker is put 1.2 units ahead of the dummy, along its own forward, so that the dummy's
    // next steps bring the two together.
    walker->SetPosition(dummy->transform()->position() + dummy->transform()->forward() * 1.2f);
    ASSERT_TRUE(RunUntil(3, [&] { return dummy->Once; }));
    for (auto& bone : dummy->AllRigidbodies) EXPECT_FALSE(bone.get()->isKinematic);
    EXPECT_FALSE(dummy->splineMover.get()->enabled);
    // Entry 2 is taken for the head, so this check depends on the order of the bones in
    // AllRigidbodies. Its height is kept now, and three seconds later it must be at least 0.4
    // lower.
    const float head = dummy->AllRigidbodies[2].get()->transform()->position().y;
    ctx.Seconds(3);
    EXPECT_LT(dummy->AllRigidbodies[2].get()->transform()->position().y, head - 0.4f) << "it folds up";
}

// ---------------------------------------------------------------- through the binary

nlohmann::json Play(std::vector<std::string> args, const DataDir& data) {
    // The command line is built in order: the binary first, then the caller's options, then the
    // common ones. "--data-dir" has to stay last in the list, since the path pushed after the loop
    // is its value.
    args.insert(args.begin(), GameBinary());
    for (const char* a : {"--headless", "--car", "0", "--report", "-", "--data-dir"}) args.emplace_back(a);
    args.push_back(data.path());
    ProcessResult r = RunProcess(args);
    EXPECT_EQ(r.status, 0) << r.err;
    // With exceptions switched off, bad output gives a discarded value in place of a throw. It is
    // not an object, so the next check fails and prints what the binary wrote.
    auto j = nlohmann::json::parse(r.out, nullptr, false);
    EXPECT_TRUE(j.is_object()) << r.out;
    return j;
}

TEST(DestructionRuns, AScriptedFullSpeedDemolitionRunBreaksAWallAndWinsUnderTheCap) {
    DataDir data;
    // The run starts from the settings in kNoAdvertFills and changes one value, the piece cap,
    // which the report must give back as 60.
    auto settings = nlohmann::json::parse(kNoAdvertFills);
    settings["destruction"]["livePieceCap"] = 60;
    // The stream is a temporary, closed at the end of the statement, so the file is complete on
    // disk before Play starts the binary. The script below is written in the same way.
    std::ofstream(data / "settings.json") << settings.dump();
    std::ofstream(data / "run.jsonl") << R"({"at": 0.1, "input": {"gas": 1}})"
                                      << "\n";
    auto report =
        Play({"--mode", "DemolitionMode", "--level", "0", "--script", data / "run.jsonl", "--seconds", "40"},
             data);
    EXPECT_EQ(report["outcome"], "complete");
    const auto& d = report["destruction"];
    EXPECT_EQ(d["walls"], 1);
    EXPECT_EQ(d["piece_cap"], 60);
    EXPECT_LE(d["most_live_pieces"].get<int>(), 60);
    // Without a lower bound, a run in which nothing broke would pass the cap check too.
    EXPECT_GT(d["most_live_pieces"].get<int>(), 0);
}

TEST(DestructionRuns, TheAutodriverIsFiredThroughACareerCannonAndWins) {
    DataDir data;
    // The same course as in the scene test above, here through the binary with no settings file
    // written.
    auto report = Play({"--mode", "CareerMode", "--level", "10", "--autodrive", "--seconds", "110"}, data);
    EXPECT_EQ(report["outcome"], "complete");
    EXPECT_EQ(report["destruction"]["cannon_shots"], 1);
}
}  // namespace

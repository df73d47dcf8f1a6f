// The play scenes' screens as a player meets them: the fail panel says what
// happened, for each way a level or mission is lost, and on foot the driving
// HUD gives way to the walking controls.
#include <functional>
#include <string>

#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_CarController.h"
#include "level/FallCollisionFail.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "level/WaterTrigger.h"
#include "missions/DoorTrigger.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/physics/Rigidbody.h"
#include "tests/support/PlayScenes.h"
#include "tests/support/TestContext.h"

namespace {
// An empty reference counts as hidden, and so does an object whose parent is inactive: a missing
// screen fails a row that wants it shown, but passes one that wants it hidden.
bool Shown(const Ref<GameObject>& go) { return go.get() && go.get()->activeInHierarchy(); }
template <class C>
bool Shown(const Ref<C>& c) {
    return c.get() && c.get()->gameObject()->activeInHierarchy();
}

// Enter must come first in a test, since the other helpers read the managers' instances of the
// scene being played. Car looks the vehicle up afresh on each call, so it follows whatever the
// gameplay manager holds at that moment.
class PlayScreens : public EngineTest {
public:
    void SetUp() override { PrepareContent(); }
    // The half second of frames lets the scene get going before a test looks at it. Fetch
    // UiManager and LevelManager after this call, not before.
    void Enter(const std::string& mode, int level) {
        EnterPlay(ctx, mode, level);
        ctx.Seconds(0.5f);
    }
    // Null without a gameplay manager or an active vehicle, as on foot in the open world.
    static TVX_CarController* Car() {
        auto* gm = GamePlayManager::Instance.get();
        return gm ? gm->activePlayerVehicle.get() : nullptr;
    }
    // Needs a car to be active. The velocity is cleared so that the speed from before the jump
    // does not carry the car out of the spot it was put on.
    static void Teleport(Vector3 to) {
        Car()->transform()->SetPosition(to);
        if (auto* rb = Car()->GetComponent<Rigidbody>()) rb->SetVelocity(Vector3());
    }
    // From the open world's start on foot into the car parked beside.
    void GetIntoTheCar() {
        auto* lm = LevelManager::instance.get();
        ASSERT_TRUE(lm);
        // The order matters: the level manager is told which car the player stands at, gets a
        // frame, and only then is asked to drive it.
        lm->DetectingPlayer(lm->OpenWorldCarModels[0].get());
        ctx.Frames(1);
        lm->DriveCar(false);
        ctx.Seconds(1);
        ASSERT_TRUE(Car());
    }
};

TEST_F(PlayScreens, TheFailPanelSaysWhatHappenedForEachWayOfLosing) {
    const struct {
        const char* way;
        std::string mode;
        int level;
        // The lambdas capture nothing; the fixture is passed in for the row that needs
        // GetIntoTheCar, which is not static.
        std::function<void(PlayScreens&)> lose;
        bool mission;  // the mission panel rather than the level's
        const char* says;
    } rows[] = {
        {"off the course into the fall volume", PrefsManager::CareerMode, 0,
         [](PlayScreens&) {
             auto* fall = FindObjectOfType<FallCollisionFail>();
             ASSERT_TRUE(fall);
             Teleport(fall->transform()->position());
         },
         false, "You fell off the course"},
        {"off a bridge into the water", PrefsManager::CareerMode, 9,
         [](PlayScreens&) {
             auto* water = FindObjectOfType<WaterTrigger>();
             ASSERT_TRUE(water);
             Teleport(water->transform()->position());
         },
         false, "Your car went into the water"},
        {"wrecked", PrefsManager::CareerMode, 0,
         [](PlayScreens&) { Car()->CarDamageControllerSC.get()->DamageCar(210); }, false,
         "Your car was wrecked"},
        {"over the arena's walls", PrefsManager::ArenaMode, 0,
         [](PlayScreens&) {
             Teleport({150, 1, 0});
         },
         false, "You left the play area"},
        {"past the open world's edge", PrefsManager::OpenWorld, 0,
         [](PlayScreens& t) {
             // The open world starts on foot, and Teleport dereferences the car, so the player has
             // to be seated first.
             t.GetIntoTheCar();
             Teleport({330, 1, 0});
         },
         false, "You left the play area"},
        {"the hunting challenge's time up", PrefsManager::OpenWorld, 0,
         [](PlayScreens&) { UiManager::instance.get()->StartHuntingChallenge(1); }, true, "OUT OF TIME"},
    };
    for (const auto& row : rows) {
        Enter(row.mode, row.level);
        UiManager* ui = UiManager::instance.get();
        ASSERT_TRUE(ui) << row.way;
        ASSERT_TRUE(Car() || row.mode == PrefsManager::OpenWorld)
            << row.way << ": the open world starts on foot";
        // A fatal assertion inside one of these lambdas leaves only the lambda; the loop carries
        // on and the row then fails at the panel checks.
        row.lose(*this);
        // Until the panel shows (the open world restarts by itself 4 s after it).
        Ref<GameObject> panel = row.mission ? ui->MissionFailPanel : ui->failPanel;
        // Looks every quarter second for at most 6 s and stops at the first sight of the panel:
        // one that opens 1.1 s in is caught at 1.25 s, well before the open world's restart.
        for (float t = 0; t < 6 && !Shown(panel); t += 0.25f) ctx.Seconds(0.25f);
        if (row.mission) {
            ASSERT_TRUE(Shown(ui->MissionFailPanel)) << row.way;
            Transform* reason = ui->MissionFailPanel.get()->transform()->Find("Reason");
            ASSERT_TRUE(reason) << row.way;
            EXPECT_EQ(reason->gameObject()->GetComponent<Text>()->text, row.says) << row.way;
            // The mission panel carries its own Reason text, so the level's fail flag and reason
            // text below do not apply.
            continue;
        }
        ASSERT_TRUE(ui->isLevelFailed) << row.way;
        ASSERT_TRUE(Shown(ui->failPanel)) << row.way;
        ASSERT_TRUE(Shown(ui->FailReasonText)) << row.way;
        EXPECT_EQ(ui->FailReasonText.get()->text, row.says) << row.way;
    }
}

TEST_F(PlayScreens, OnFootTheDrivingHudGoesAndComesBackInTheCar) {
    Enter(PrefsManager::OpenWorld, 0);
    UiManager* ui = UiManager::instance.get();
    auto* lm = LevelManager::instance.get();
    ASSERT_TRUE(ui && lm);
    // The order of the four entries is that of the driving column below; comparing whole vectors
    // shows in one failure which of them is wrong.
    auto drivingShown = [&] {
        return std::vector<bool>{Shown(ui->Speedometer), Shown(ui->CarExitButton),
                                 Shown(lm->carControlles[0]), Shown(lm->carControlles[1])};
    };
    const std::vector<bool> none(4, false), all(4, true);
    // The rows are one continuous story: each act starts from the state the row before left, so
    // they cannot be reordered or run alone.
    const struct {
        const char* when;
        std::function<void()> act;
        std::vector<bool> driving;  // speedometer, exit button, pedals, the car's own buttons
        bool walking;
    } rows[] = {
        {"on foot at the start", [] {}, none, true},
        {"in the car", [&] { GetIntoTheCar(); }, all, false},
        {"out of it again",
         [&] {
             lm->ExitCar();
             // A car may be changed again only 3 s later.
             ctx.Seconds(3.5f);
         },
         none, true},
        {"and in once more", [&] { GetIntoTheCar(); }, all, false},
    };
    for (const auto& row : rows) {
        row.act();
        EXPECT_EQ(drivingShown(), row.driving) << row.when;
        EXPECT_EQ(Shown(lm->HumanControlles[0]), row.walking) << row.when;
        if (row.walking) {
            // The walking pedals say what they do on foot.
            Transform* walk = lm->HumanControlles[0].get()->transform()->Find("Gas/Label");
            ASSERT_TRUE(walk) << row.when;
            EXPECT_EQ(walk->gameObject()->GetComponent<Text>()->text, "Walk") << row.when;
        }
    }

    // In a career level there is no car to get out of.
    Enter(PrefsManager::CareerMode, 0);
    // Entering the career level loads another scene, so the open world's UiManager pointer must
    // not be used any more.
    ui = UiManager::instance.get();
    EXPECT_TRUE(Shown(ui->ArenaSpeedometer));
    EXPECT_FALSE(Shown(ui->CarExitButton)) << "leaving the car would strand the player";
}
}  // namespace

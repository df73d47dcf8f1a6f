// The player car's health in the real play scenes: HUD text and colour, smoke,
// lost wheels, the explosion with its wreck, the level failure or the arena's
// new car, and the repair.
#include <cmath>
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Transform.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "tests/support/PlayEntry.h"
#include "tests/support/TestContext.h"

namespace {
const Color kGreen(0, 1, 0, 1);
const Color kRed(1, 0, 0, 1);

// Fixture that loads a real play scene for each test. Play fills the pointers below, the tests
// then drive CarDamageController directly or through physics, and results are read back from the
// HUD objects, the effect objects and the log. Time advances only through ctx, so every delay is
// measured in simulated seconds.
class HealthTest : public EngineTest {
protected:
    // Both settings have to be in place before Play enters a scene, because the car is built from
    // them there.
    void SetUp() override {
        RegisterContent();
        VehicleSettings::controllerType = VehicleSettings::ControllerType::Mobile;
    }
    // VehicleSettings is static state that outlives the fixture, so the Mobile choice would leak
    // into later tests without this reset.
    void TearDown() override { VehicleSettings::Reset(); }

    // The first level of a mode with the first car, its health controller running.
    void Play(const std::string& mode, const char* scene = "Gameplay") {
        // The ASSERT macros compile only in a void function, so the objects found after this call
        // go into members rather than a return value.
        EnterPlay(ctx, mode, scene);
        gpm = GamePlayManager::Instance.get();
        ui = UiManager::instance.get();
        ASSERT_TRUE(gpm && ui);
        car = gpm->activePlayerVehicle.get();
        ASSERT_TRUE(car);
        health = car->CarDamageControllerSC.get();
        ASSERT_TRUE(health);
        // The health controller is not necessarily enabled when the scene opens. Frames are run
        // until it is, with a limit of 600 so that a controller that never wakes fails the
        // assertion below instead of hanging the test.
        for (int i = 0; i < 600 && !health->isActiveAndEnabled(); ++i) ctx.Frames(1);
        ASSERT_TRUE(health->isActiveAndEnabled());
    }

    // An empty reference counts as off. EXPECT_FALSE(On(x)) therefore also passes when the object
    // does not exist, while EXPECT_TRUE(On(x)) proves that it exists and that its own active flag
    // is set.
    static bool On(const Ref<GameObject>& g) { return g.get() && g.get()->activeSelf(); }
    std::string HealthText() const { return ui->CarHealth.get()->text; }
    Color HealthColour() const { return ui->carhealthimage.get()->color; }
    // Explosions are counted by their log message, so this text must stay in step with the code
    // that writes it.
    int Explosions() { return ctx.log().Count("car blown up:"); }
    Rigidbody* Body() const { return car->controller.get()->rigid.get(); }

    // Plain pointers, set once by Play and not updated afterwards. After the arena swaps cars, car
    // and health no longer refer to a living object, which is why that test works with Ref copies
    // and the new car's own controller.
    GamePlayManager* gpm = nullptr;
    UiManager* ui = nullptr;
    TVX_CarController* car = nullptr;
    CarDamageController* health = nullptr;
};

TEST_F(HealthTest, HudSmokeAndRepairButtonFollowTheDamage) {
    Play(PrefsManager::CareerMode);
    EXPECT_EQ(HealthText(), "100%");
    EXPECT_EQ(HealthColour(), kGreen);
    // Added one after another to the same car.
    const struct {
        // Each row builds on the ones before it, so their order matters: the running totals are
        // 30, 99.6, 100, 149, 150 and 190.
        float add;
        // The HUD shows 100 minus half the total, rounded. A total of 99.6 leaves 50.2 and reads
        // 50%, while 149 leaves 25.5 and reads 26%.
        const char* text;
        Color colour;
        // The two smoke effects exclude each other: light smoke runs from 100 up to 150, where the
        // heavy one takes its place. The repair button comes with the first smoke, the warning
        // with the second.
        bool smoke, heavy, warning, repair;
    } steps[] = {
        {30, "85%", kGreen, false, false, false, false},
        {69.6f, "50%", kGreen, false, false, false, false},  // 99.6: still intact
        {0.4f, "50%", kRed, true, false, false, true},       // 100: smoking
        {49, "26%", kRed, true, false, false, true},
        {1, "25%", kRed, false, true, true, true},  // 150: heavy smoke, warning
        {40, "5%", kRed, false, true, true, true},
    };
    for (const auto& s : steps) {
        health->DamageCar(s.add);
        // The running total labels a failure, since the loop would not otherwise tell which row
        // went wrong.
        const std::string at = std::to_string(health->totalDamage);
        EXPECT_EQ(HealthText(), s.text) << at;
        EXPECT_EQ(HealthColour(), s.colour) << at;
        EXPECT_EQ(On(health->smokeFx), s.smoke) << at;
        EXPECT_EQ(On(health->smoke2Fx), s.heavy) << at;
        EXPECT_EQ(On(ui->warning), s.warning) << at;
        EXPECT_EQ(On(ui->repairBtn), s.repair) << at;
    }
    // The last total, 190, stays short of the 200 that blows the car up.
    EXPECT_EQ(Explosions(), 0);
}

TEST_F(HealthTest, OneReportOf210ExplodesTheCarOnceAndShowsZero) {
    Play(PrefsManager::CareerMode);
    // 210 would give 100 - 105 = -5 percent, so this also checks that health stops at zero.
    health->DamageCar(210);
    EXPECT_EQ(HealthText(), "0%");
    EXPECT_FLOAT_EQ(health->healthPercentage, 0);
    EXPECT_TRUE(health->isSingleCall);
    EXPECT_EQ(Explosions(), 1);
    EXPECT_TRUE(On(health->explodeFx));
    EXPECT_FALSE(On(health->smokeFx)) << "the smoke gives way to the blast";
    EXPECT_FALSE(On(health->smoke2Fx));
    EXPECT_FALSE(On(health->Wind));
    for (auto& b : ui->uiButtons) EXPECT_FALSE(On(b)) << "no driving after the blast";

    // Further damage to a wreck must not set off the blast again, so the count stays at one.
    health->DamageCar(50);
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(HealthTest, DemolitionCarsTakeNoHealthDamage) {
    Play(PrefsManager::DemolitionMode);
    // In career mode either this total or the two lost wheels would be enough for an explosion.
    // Here both routes have to leave the counters untouched.
    health->DamageCar(500);
    health->WheelBroken();
    health->WheelBroken();
    EXPECT_FLOAT_EQ(health->totalDamage, 0);
    EXPECT_FLOAT_EQ(health->healthPercentage, 100);
    EXPECT_EQ(health->brokenWheelCount, 0);
    EXPECT_EQ(Explosions(), 0);
}

TEST_F(HealthTest, ACompletedLevelBlocksDamageWheelsAndTheFailure) {
    Play(PrefsManager::CareerMode);
    health->DamageCar(120);
    // Set by hand in place of a real finish. The 100 points that follow would bring the total to
    // 220 and explode the car if they were still counted.
    ui->isLevelComplete = true;
    health->DamageCar(100);
    health->WheelBroken();
    EXPECT_FLOAT_EQ(health->totalDamage, 120);
    EXPECT_EQ(health->brokenWheelCount, 0);
    // A finish trigger may still blow the car up for show; the level does not fail.
    health->ExplodeCar("levelComp", 0.5f);
    // Longer than the three seconds a career failure takes, so one that was merely pending would
    // have shown by now.
    ctx.Seconds(4);
    EXPECT_FALSE(ui->isLevelFailed);
}

TEST_F(HealthTest, ASecondLostWheelExplodesTheCarEvenAtFullHealth) {
    Play(PrefsManager::CareerMode);
    health->WheelBroken();
    EXPECT_EQ(health->brokenWheelCount, 1);
    EXPECT_TRUE(On(ui->missWheel));
    EXPECT_TRUE(On(ui->repairBtn));
    // The bar turns red although the percentage is still full, so its colour does not depend on
    // the damage total alone.
    EXPECT_EQ(HealthColour(), kRed);
    EXPECT_EQ(Explosions(), 0);
    health->WheelBroken();
    EXPECT_EQ(Explosions(), 1);
    EXPECT_FALSE(On(ui->missWheel));
    // Lost wheels have their own counter and add nothing to the damage, so the car explodes with
    // the text still at 100%.
    EXPECT_EQ(HealthText(), "100%");
}

TEST_F(HealthTest, TheWreckFallsAndTheCareerLevelFailsThreeSecondsLater) {
    Play(PrefsManager::CareerMode);
    GameObject* wreck = health->DestroyedCar.get();
    ASSERT_TRUE(wreck);
    // An empty list would let the loop over the hidden parts pass without checking anything.
    ASSERT_FALSE(health->ActiveCarparts.empty());
    ctx.Seconds(1);  // settled on its wheels
    health->DamageCar(200);
    EXPECT_TRUE(wreck->activeSelf());
    for (auto& piece : health->ActiveCarparts) EXPECT_FALSE(On(piece)) << piece.get()->name;
    // The intact car's body is taken out of the simulation, so the fall measured below has to come
    // from the wreck's own body.
    EXPECT_TRUE(Body()->isKinematic);
    // Height at the moment of the blast, before the wreck has a body to fall with.
    const float y = wreck->transform()->position().y;

    ctx.Seconds(0.6f);
    EXPECT_TRUE(health->cameraIsFar) << "the chase camera pulled back after 0.5 s";
    EXPECT_FALSE(gpm->TVX_Camera_.get()->camera.get()->target.get());
    ctx.Seconds(0.2f);
    EXPECT_TRUE(wreck->GetComponent<Rigidbody>()) << "a body of its own after 0.7 s";
    EXPECT_EQ(wreck->transform()->parent(), nullptr);
    ctx.Seconds(1);
    EXPECT_LT(wreck->transform()->position().y, y - 0.05f) << "the wreck dropped";
    EXPECT_FALSE(ui->isLevelFailed);
    // The steps since the blast add up to 0.6 + 0.2 + 1 + 1.1 = 2.9 s. The next 0.2 s reaches 3.1
    // s, so the two checks enclose the three-second delay.
    ctx.Seconds(1.1f);
    EXPECT_FALSE(ui->isLevelFailed) << "2.9 s after the blast";
    ctx.Seconds(0.2f);
    EXPECT_TRUE(ui->isLevelFailed);
    EXPECT_TRUE(On(ui->failPanel));
}

TEST_F(HealthTest, AfterATriggerPulledTheCameraBackTheBlastShowsAndNoCameraEffectStarts) {
    Play(PrefsManager::CareerMode);
    // Must be set before the explosion, as it stands for a trigger that has already moved the
    // camera.
    health->CameraFarCheck = true;
    // Read beforehand to show that the blast did hang on a parent, otherwise finding none
    // afterwards would prove nothing.
    Transform* blastParent = health->blast.get()->transform()->parent();
    health->ExplodeCar("levelComp", 0.5f);
    EXPECT_TRUE(On(health->blast));
    EXPECT_EQ(health->blast.get()->transform()->parent(), nullptr) << "left in the world";
    EXPECT_TRUE(blastParent);
    // Twice the 0.5 s after which the camera pulls back in an ordinary explosion.
    ctx.Seconds(1);
    EXPECT_FALSE(health->cameraIsFar);
    EXPECT_TRUE(gpm->TVX_Camera_.get()->camera.get()->target.get()) << "still following";
}

// Explosions after the first (a lost wheel, a fall trigger) must not spawn a second car.
TEST_F(HealthTest, InTheArenaAnExplodedCarIsReplacedOnceThreeSecondsLater) {
    Play(PrefsManager::ArenaMode, "Arena");
    // These references turn empty when their objects are destroyed, which the checks after the
    // swap rely on.
    Ref<TVX_CarController> first = car;
    Ref<GameObject> wreck = health->DestroyedCar;
    health->DamageCar(200);
    // The car has already exploded, so the second lost wheel and the trigger call after it are
    // repeats that must change nothing.
    health->WheelBroken();
    health->WheelBroken();
    health->ExplodeCar("collionground", 0.5f);
    EXPECT_EQ(Explosions(), 1);
    ctx.Seconds(1);
    ASSERT_TRUE(wreck.get());
    EXPECT_EQ(wreck.get()->GetComponents<Rigidbody>().size(), 1u);
    ctx.Seconds(1.9f);
    EXPECT_EQ(gpm->activePlayerVehicle.get(), first.get()) << "2.9 s: not yet";
    ctx.Seconds(0.2f);
    ctx.Frames(1);
    TVX_CarController* next = gpm->activePlayerVehicle.get();
    ASSERT_TRUE(next);
    EXPECT_NE(next, first.get());
    EXPECT_FALSE(first.get()) << "the old car is gone";
    EXPECT_FALSE(wreck.get());
    EXPECT_FALSE(ui->isLevelFailed);
    int playerCars = 0;
    for (auto* c : FindObjectsOfType<TVX_CarController>(true))
        if (c->gameObject()->layer == Layers::PlayerCar) ++playerCars;
    EXPECT_EQ(playerCars, 1) << "exactly one player car (the opponents are cars of their own)";
    for (auto& b : ui->uiButtons) EXPECT_TRUE(On(b)) << "driving controls back";
    CarDamageController* fresh = next->CarDamageControllerSC.get();
    ASSERT_TRUE(fresh);
    // Damage belongs to the car's own controller, so the replacement starts from zero.
    EXPECT_FLOAT_EQ(fresh->totalDamage, 0);
    EXPECT_FALSE(fresh->exploded);
}

TEST_F(HealthTest, RepairBringsHealthBackButKeepsTheWheelCount) {
    Play(PrefsManager::CareerMode);
    // Leaves 20% health with heavy smoke and the warning on, and the lost wheel adds its sign, so
    // the repair has each of them to clear.
    health->DamageCar(160);
    health->WheelBroken();
    health->Repair();
    EXPECT_EQ(HealthText(), "100%");
    EXPECT_EQ(HealthColour(), kGreen);
    EXPECT_FLOAT_EQ(health->totalDamage, 0);
    EXPECT_FALSE(On(health->smokeFx));
    EXPECT_FALSE(On(health->smoke2Fx));
    EXPECT_FALSE(On(ui->warning));
    EXPECT_FALSE(On(ui->missWheel));
    EXPECT_FALSE(On(ui->repairBtn));
    EXPECT_TRUE(car->thisCarDamage.get()->repairNow) << "the dents are eased out";
    EXPECT_EQ(health->brokenWheelCount, 1);
    // The total is zero again, so this blast can come only from the wheel count that survived the
    // repair.
    health->WheelBroken();
    EXPECT_EQ(Explosions(), 1) << "the next lost wheel still counts as the second";
}

TEST_F(HealthTest, NitroFlameFollowsTheStatus) {
    Play(PrefsManager::CareerMode);
    health->NosStatus(true);
    EXPECT_TRUE(On(health->nosFx));
    health->NosStatus(false);
    EXPECT_FALSE(On(health->nosFx));
}

// Through the real contact path: the deformation component turns each crash
// into a report to the car's health and wears the panels.
TEST_F(HealthTest, HardCrashesIntoAWallBlowTheCarUpThePanelsFlyAndTheLevelFails) {
    Play(PrefsManager::CareerMode);
    // Held by Ref because crashes may destroy panels while the loop is still running.
    std::vector<Ref<TVX_DetachablePart>> panels;
    for (auto* p : car->gameObject()->GetComponentsInChildren<TVX_DetachablePart>()) panels.push_back(p);
    ASSERT_EQ(panels.size(), 6u);
    // A wall well away from the course.
    auto* wall = ctx.Create("Wall");
    // The box is 2 m deep, so its near face is at z = 2039, and it spans heights 0 to 4.
    wall->transform()->SetPosition(Vector3(0, 2, 2040));
    wall->AddComponent<BoxCollider>()->size = Vector3(40, 4, 2);
    Rigidbody* carBody = Body();
    // Fixes the mass so that the damage expected per crash does not hang on the car's own setting.
    carBody->mass = 1500;
    std::vector<float> perCrash;
    // Ends at the explosion, or after ten crashes if the damage is too weak, in which case the
    // assertion after the loop reports it.
    while (!health->exploded && perCrash.size() < 10) {
        // 100 km/h straight at the wall, from 6 m away.
        const float before = health->totalDamage;
        // Each crash leaves the car somewhere else and turned, so position, heading and both
        // velocities are set anew to make the runs comparable.
        car->transform()->SetPositionAndRotation(Vector3(0, 0.6f, 2030), Quaternion::identity());
        carBody->SetVelocity(Vector3(0, 0, 100 / 3.6f));
        carBody->SetAngularVelocity(Vector3());
        // At 27.8 m/s the 6 m take about 0.2 s, which leaves the rest of the second for the impact
        // and its reports.
        ctx.Seconds(1);
        perCrash.push_back(health->totalDamage - before);
    }
    ASSERT_TRUE(health->exploded) << health->totalDamage;
    EXPECT_NEAR(perCrash.front(), 42, 6) << "a 1.5 t car stopping from 100 km/h";
    EXPECT_GE(perCrash.size(), 2u) << "no single crash does it";
    // At 42 points a crash the fifth brings the total to 210, past the limit of 200.
    EXPECT_LE(perCrash.size(), 5u);
    EXPECT_EQ(Explosions(), 1);
    for (auto& p : panels) {
        TVX_DetachablePart* part = p.get();
        if (!part) continue;  // torn off by an earlier crash and already gone
        EXPECT_TRUE(part->broken) << part->gameObject()->name;
        EXPECT_EQ(part->transform()->parent(), nullptr) << part->gameObject()->name;
    }
    // The blast came somewhere within the last one-second run, so up to 1 s has passed already.
    // This step ends 1 to 2 s after it, before the failure is due, and the 2.1 s below end at
    // least 3.1 s after it.
    ctx.Seconds(1);
    EXPECT_EQ(health->DestroyedCar.get()->transform()->parent(), nullptr) << "the wreck is loose";
    EXPECT_FALSE(ui->isLevelFailed);
    ctx.Seconds(2.1f);
    EXPECT_TRUE(ui->isLevelFailed);
    // Those the blast tore off go after 2 s; one worn off by a crash is only hidden, 5 s after its tear.
    int gone = 0;
    // An empty reference means the panel was destroyed. The exact number depends on how many
    // panels the crashes wore off first, so one is enough.
    for (auto& p : panels) gone += p.get() ? 0 : 1;
    EXPECT_GT(gone, 0);
}
}  // namespace

// Level triggers on real physics: the finish, the end obstacle and the end
// prop, the fall and water volumes with their camera pull-back, the boundary,
// the tag-filtered trigger and the delivery zone.
#include <string>
#include <vector>

#include "camera/CameraMove.h"
#include "content/Content.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "driving/TVX_ChaseCamera.h"
#include "level/BoundryTrigger.h"
#include "level/DeactivateTrigger.h"
#include "level/FallCollisionFail.h"
#include "level/FinishTrigger.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/LevelProperties.h"
#include "level/TriggerCheck.h"
#include "level/TriggerDetection.h"
#include "level/UiManager.h"
#include "level/WaterTrigger.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestContext.h"

namespace {
// A reference that is unset or whose object is gone counts as not active, so a check for a hidden
// object also accepts a destroyed one.
bool Active(const Ref<GameObject>& r) {
    auto* g = r.get();
    return g && g->activeSelf();
}

// Drops the height, so that bouncing on the wheels or falling is not taken for driving on.
Vector3 Flat(Vector3 v) { return Vector3(v.x, 0, v.z); }

// A career level in play: ground, the UI fields the triggers and the outcome
// flow touch, the managers on an inactive holder (so they do not build a
// level), both cameras and car 1 from its template with a health controller.
class Triggers : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        PrefsManager::SetGameMode(PrefsManager::CareerMode);
        // The level index counts from 0, so index 3 is the fourth level and the newest of the 4
        // unlocked. Completing it must raise the number to 5.
        PrefsManager::SetCurrentLevel(3);
        PrefsManager::SetCareerUnlockedLevel(4);

        GameObject* ground = ctx.Create("Ground");
        ground->layer = Layers::Ground;
        // The box is 1 high and centred half a unit down, which puts its top at height 0, where
        // the car stands.
        ground->transform()->SetPosition(Vector3(0, -0.5f, 0));
        ground->AddComponent<BoxCollider>()->size = Vector3(400, 1, 400);

        GameObject* uiGo = ctx.Create("UI");
        ui = uiGo->AddComponent<UiManager>();
        for (const char* name : {"Gas", "Brake", "Steering"})
            ui->uiButtons.push_back(ctx.Create(name, uiGo->transform()));
        // The warning and the missing-wheel sign start active, so a test that finds them hidden
        // knows the trigger did it. The fail panel starts hidden for the opposite reason.
        ui->warning = ctx.Create("Warning", uiGo->transform());
        ui->missWheel = ctx.Create("MissWheel", uiGo->transform());
        ui->failPanel = ctx.Create("failPanel", uiGo->transform());
        ui->failPanel.get()->SetActive(false);

        GameObject* held = ctx.Create("Managers");
        held->SetActive(false);
        lm = held->AddComponent<LevelManager>();
        // The holder is inactive, so the managers' own start-up cannot be relied on to register
        // them; both instance pointers are set by hand.
        LevelManager::instance = lm;
        gpm = held->AddComponent<GamePlayManager>();
        GamePlayManager::Instance = gpm;
        props = held->AddComponent<LevelProperties>();
        // The level is the holder itself, which also carries the LevelProperties that the end-prop
        // test fills in.
        lm->Level = held;

        follow = ctx.Create("Main Camera")->AddComponent<CameraMove>();
        gpm->CarCameraMove = follow;
        GameObject* chaseGo = ctx.Create("ChaseCamera");
        chaseCam = chaseGo->AddComponent<VehicleCamera>();
        auto* chase = chaseGo->AddComponent<TVX_ChaseCamera>();
        chase->camera = chaseCam;
        gpm->TVX_Camera_ = chase;

        // The real car template, placed on the ground at the origin; the zones and blocks of the
        // tests are positioned relative to it.
        carGo = Instantiate(Resources::Load("PlayerCars/Car1"), Vector3(0, 0, 0), Quaternion::identity());
        ASSERT_NE(carGo, nullptr);
        car = carGo->GetComponent<TVX_CarController>();
        health = ctx.Create("Health", carGo->transform())->AddComponent<CarDamageController>();
        car->CarDamageControllerSC = health;
        gpm->activePlayerVehicle = car;
        // Both cameras follow the car at first, so a test can tell which of them an event
        // detached.
        follow->target = carGo->transform();
        chaseCam->target = carGo->transform();
        hull = carGo->GetComponent<BoxCollider>();
        ctx.Frames(30);  // settled on its wheels
        // Taken last, after the writes of the set-up, so that Completions() starts from 0.
        flushes = ctx.store().flushCount();
    }

    // Each LevelComplete flushes the store once; nothing else here does.
    int Completions() { return ctx.store().flushCount() - flushes; }
    // Matches the common beginning of the log line, so an explosion for whatever reason is
    // counted. Tests that care about the reason count the full line.
    int Explosions() { return ctx.log().Count("car explodes"); }
    VehicleController* Controller() { return car->controller.get(); }
    Rigidbody* CarBody() { return Controller()->rigid.get(); }

    // The default size, placed at (0, 2, 0), spans heights -1 to 5 and 4 units to either side,
    // enough to hold the car at the origin.
    GameObject* Zone(const char* name, Vector3 at, Vector3 size = Vector3(8, 6, 10)) {
        GameObject* go = ctx.Create(name);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<BoxCollider>();
        box->size = size;
        box->isTrigger = true;
        return go;
    }
    // A one-unit box; with mass 0 it is static, with kinematic it follows its transform.
    GameObject* Block(const char* name, Vector3 at, int layer, const char* tag = Tags::Untagged,
                      float mass = 0, bool kinematic = false) {
        GameObject* go = ctx.Create(name);
        go->layer = layer;
        go->tag = tag;
        go->transform()->SetPosition(at);
        go->AddComponent<BoxCollider>();
        // Without a mass no Rigidbody is added. Some tests depend on that, because the code under
        // test is expected to add one itself.
        if (mass > 0) {
            auto* rb = go->AddComponent<Rigidbody>();
            rb->mass = mass;
            rb->isKinematic = kinematic;
            // A kinematic block must not fall, as it has to stay where a test puts it until the
            // test moves it.
            rb->useGravity = !kinematic;
        }
        return go;
    }
    // Delivers a collision to the car without driving it there, so effects made in the handler can
    // be checked on the next line. The other object must have a collider, which is dereferenced
    // unchecked.
    void Hit(GameObject* other) {
        Physics::InjectCollision(*hull, *other->GetComponent<Collider>(), Vector3(0, 0, -5000),
                                 hull->ClosestPoint(other->transform()->position()), Vector3(0, 0, -1),
                                 Vector3(0, 0, -10));
    }
    // One button still showing is enough to make this false. The set-up adds three, so the loop
    // does not pass merely for want of buttons.
    bool ButtonsHidden() {
        for (auto& b : ui->uiButtons)
            if (Active(b)) return false;
        return true;
    }

    UiManager* ui = nullptr;
    LevelManager* lm = nullptr;
    GamePlayManager* gpm = nullptr;
    LevelProperties* props = nullptr;
    CameraMove* follow = nullptr;
    VehicleCamera* chaseCam = nullptr;
    GameObject* carGo = nullptr;
    TVX_CarController* car = nullptr;
    CarDamageController* health = nullptr;
    BoxCollider* hull = nullptr;
    int flushes = 0;
};
}  // namespace

// ---------------------------------------------------------------- finish

TEST_F(Triggers, FinishCompletesOnceAfterItsDelaysAndIgnoresOtherBodies) {
    // Starts 40 units from the car with a crate inside it, so that the first check is about the
    // crate alone.
    GameObject* finishGo = Zone("Finish", Vector3(40, 2, 0));
    auto* finish = finishGo->AddComponent<FinishTrigger>();
    GameObject* music = ctx.Create("LevelMusic");
    finish->OffSound = music;
    Block("Crate", Vector3(40, 1, 0), Layers::LooseProps, Tags::Untagged, 5, true);
    ctx.Frames(3);
    EXPECT_FALSE(finish->_once) << "a crate is not a car";

    // The zone is moved over the car instead of the car through the zone, which keeps the moment
    // of entry exact.
    finishGo->transform()->SetPosition(Vector3(0, 2, 0));
    ctx.Frames(3);
    ASSERT_TRUE(finish->_once);
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_EQ(chaseCam->rotationDamping, 0.0f);
    // The music plays on after the entry and goes silent with the explosion, about two seconds
    // later.
    EXPECT_TRUE(Active(music));

    // The first delay is 2 s, checked at 1.8 and 2.1 s. The completion follows about 3 s after
    // that: none at 4.9 s, one at 5.2 s.
    ctx.Seconds(1.8f);
    EXPECT_FALSE(ui->isLevelComplete);
    ctx.Seconds(0.3f);
    EXPECT_TRUE(ui->isLevelComplete);
    EXPECT_FALSE(Active(music));
    EXPECT_EQ(ctx.log().Count("car explodes: levelComp"), 1);
    ctx.Seconds(2.8f);
    EXPECT_EQ(Completions(), 0);
    ctx.Seconds(0.3f);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(PrefsManager::CareerUnlockedLevel(), 5);

    // Out and back in, and a late call by name: nothing more.
    finishGo->transform()->SetPosition(Vector3(40, 2, 0));
    ctx.Frames(3);
    finishGo->transform()->SetPosition(Vector3(0, 2, 0));
    ctx.Frames(3);
    finish->LevelCompleteCall();
    // Longer than both delays together, so a second sequence started by the re-entry or the late
    // call would have finished and been counted.
    ctx.Seconds(6);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(Triggers, FinishAfterAFailCompletesWithoutExplodingTheCar) {
    lm->levelfail = true;
    // A shorter delay for this trigger. With the 3 s that follow, the completion is due at 3.5 s,
    // so 3.7 s is enough.
    Zone("Finish", Vector3(0, 2, 0))->AddComponent<FinishTrigger>()->delay = 0.5f;
    ctx.Seconds(3.7f);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(Explosions(), 0);
}

// ---------------------------------------------------------------- falling and water

namespace {
// Both fall entries use the same component, once as a trigger volume and once as a solid touched
// by the car, and each logs its own explosion reason.
enum class Entry { FallVolume, FallContact, Water };

struct FailureCase {
    const char* id;
    Entry entry;
    float pullBack;         // seconds
    const char* explosion;  // the log line, or null when the car must not explode
};

void PrintTo(const FailureCase& c, std::ostream* os) { *os << c.id; }

// The water pulls the camera back five times as fast as a fall and leaves the car whole, so the
// expected times and log lines come from the row.
const FailureCase kFailures[] = {
    {"FallVolume", Entry::FallVolume, 1.0f, "car explodes: collionground"},
    {"FallContact", Entry::FallContact, 1.0f, "car explodes: colliongroundColider"},
    {"Water", Entry::Water, 0.2f, nullptr},
};
}  // namespace

class FailureTriggers : public Triggers, public ::testing::WithParamInterface<FailureCase> {
protected:
    // Puts the car into the failure and says whether the trigger fired.
    bool Enter(Entry entry) {
        switch (entry) {
            case Entry::FallVolume:
                // The volume is created around the car, so physics reports the entry within the
                // next frames.
                fall = Zone("FallVolume", Vector3(0, 2, 0))->AddComponent<FallCollisionFail>();
                ctx.Frames(2);
                return fall->_once;
            case Entry::FallContact: {
                // The floor lies below the ground, where the car cannot reach it, so the injected
                // hit is its only contact.
                GameObject* pit = Block("PitFloor", Vector3(0, -3, 0), Layers::Ground);
                fall = pit->AddComponent<FallCollisionFail>();
                Hit(pit);
                return fall->_once;
            }
            case Entry::Water:
                water = Zone("Water", Vector3(0, 2, 0))->AddComponent<WaterTrigger>();
                ctx.Frames(2);  // hull and cabin go in together
                return water->_once;
        }
        return false;
    }
    // The same failure comes round again.
    void EnterAgain(Entry entry) {
        switch (entry) {
            case Entry::FallVolume:
                // Out of the volume and back in, and touched.
                fall->transform()->SetPosition(Vector3(0, 30, 0));
                // Two frames away from the car let physics register the exit; without them the
                // return would not count as a new entry.
                ctx.Frames(2);
                fall->transform()->SetPosition(Vector3(0, 2, 0));
                ctx.Frames(2);
                // The same component also answers to contacts, so its second path is tried as
                // well.
                Hit(fall->gameObject());
                break;
            case Entry::FallContact:
                Hit(fall->gameObject());
                break;
            case Entry::Water:
                // The player's car is still in the water and causes no new entry, so another body
                // on the car's layer brings one.
                Block("SecondCar", Vector3(0, 1, 0), Layers::PlayerCar, Tags::Untagged, 100, true);
                ctx.Frames(2);
                break;
        }
    }
    // Enter fills the one that belongs to the case and EnterAgain uses it, so Enter has to run
    // first; the other stays null.
    FallCollisionFail* fall = nullptr;
    WaterTrigger* water = nullptr;
};

TEST_P(FailureTriggers, StopThePlayerPullTheCameraBackAndFailOnce) {
    const FailureCase& c = GetParam();
    // Read before the failure, because the pull-back changes these default values themselves.
    const float d = follow->DistanceDefault, h = follow->UpDefault;
    // The car gets a speed of 8, so that a value below 1 afterwards shows it was stopped and had
    // not simply been standing.
    CarBody()->SetVelocity(Vector3(0, 0, 8));
    ASSERT_TRUE(Enter(c.entry));

    EXPECT_TRUE(lm->levelfail);
    EXPECT_FALSE(Active(ui->warning));
    EXPECT_FALSE(Active(ui->missWheel));
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_FALSE(Controller()->enabled);
    EXPECT_LT(Flat(CarBody()->velocity()).magnitude(), 1.0f) << "the car was stopped";
    EXPECT_EQ(follow->target.get() == nullptr, c.entry == Entry::Water) << "only the water drops the car";
    EXPECT_EQ(Explosions(), c.explosion ? 1 : 0);
    if (c.explosion) {
        EXPECT_EQ(ctx.log().Count(c.explosion), 1);
    }

    // Halfway through the pull-back: halfway out, give or take a frame.
    ctx.Seconds(c.pullBack / 2);
    // The distance changes by 30 over the pull-back, so this is its change in one frame. The
    // height changes half as much, which makes both tolerances below two frames wide.
    const float frameStep = 30 * TestContext::kFrame / c.pullBack;
    EXPECT_NEAR(follow->DistanceDefault, d + 15, 2 * frameStep);
    EXPECT_NEAR(follow->UpDefault, h + 7.5f, frameStep);
    // Two extra frames carry the movement past its end, where the values must be exactly 30 and 15
    // above the start.
    ctx.Seconds(c.pullBack / 2 + 2 * TestContext::kFrame);
    EXPECT_FLOAT_EQ(follow->DistanceDefault, d + 30);
    EXPECT_FLOAT_EQ(follow->UpDefault, h + 15);

    // The failure follows one second after the pull-back: not yet after 0.9 s, but shown 0.15 s
    // later.
    ctx.Seconds(0.9f);
    EXPECT_FALSE(ui->isLevelFailed);
    ctx.Seconds(0.15f);
    EXPECT_TRUE(ui->isLevelFailed);
    EXPECT_TRUE(Active(ui->failPanel));

    EnterAgain(c.entry);
    // Long enough for another pull-back and failure. A second pull-back would take the distance on
    // towards d + 60.
    ctx.Seconds(2.5f);
    EXPECT_FLOAT_EQ(follow->DistanceDefault, d + 30) << "a second pull-back started";
    EXPECT_EQ(Explosions(), c.explosion ? 1 : 0);
}

TEST_P(FailureTriggers, AfterTheLevelIsCompleteStillStopAndPullBackButDoNotFail) {
    const FailureCase& c = GetParam();
    const float d = follow->DistanceDefault;
    // Set before the car enters, as when a car rolls into the water after the finish.
    ui->isLevelComplete = true;
    ASSERT_TRUE(Enter(c.entry));
    // Covers the pull-back and the second after it, so a failure would have been shown by now.
    ctx.Seconds(c.pullBack + 1.5f);
    EXPECT_FALSE(Controller()->enabled);
    EXPECT_FLOAT_EQ(follow->DistanceDefault, d + 30);
    EXPECT_FALSE(ui->isLevelFailed);
}

INSTANTIATE_TEST_SUITE_P(Table, FailureTriggers, ::testing::ValuesIn(kFailures),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                             // GoogleTest accepts only letters, digits and underscores in these
                             // names and wants them unique, so the ids are written without spaces.
                             return std::string(info.param.id);
                         });

TEST_F(Triggers, WaterAndFallIgnoreWhatIsNotACar) {
    // Both zones lie 30 units from the car, so the crates are the only bodies that can set them
    // off.
    auto* water = Zone("Water", Vector3(30, 2, 0))->AddComponent<WaterTrigger>();
    auto* fall = Zone("Fall", Vector3(-30, 2, 0))->AddComponent<FallCollisionFail>();
    Block("Crate", Vector3(30, 1, 0), Layers::LooseProps, Tags::Untagged, 5, true);
    Block("Crate", Vector3(-30, 1, 0), Layers::PlayerCar, Tags::Untagged, 5, true);  // no vehicle controller
    ctx.Frames(3);
    EXPECT_FALSE(water->_once);
    EXPECT_FALSE(fall->_once);
    EXPECT_FALSE(lm->levelfail);
}

// ---------------------------------------------------------------- the end obstacle and the end prop

TEST_F(Triggers, EndObstacleKnocksDebrisAndCompletesOnceInSlowMotion) {
    if (!carGo->GetComponent<TriggerCheck>()) carGo->AddComponent<TriggerCheck>();  // game cars carry one
    GameObject* hurdle = Block("Hurdle", Vector3(0, 0.5f, 8), Layers::Debris, Tags::EndingHurdle, 10);
    GameObject* near = Block("Near", Vector3(0, 0.5f, 14), Layers::Debris, Tags::EndingHurdle, 10);
    GameObject* far = Block("Far", Vector3(0, 0.5f, 32), Layers::Debris, Tags::Untagged, 10);  // 24 away
    GameObject* prop = Block("Prop", Vector3(3, 0.5f, 8), Layers::LooseProps, Tags::Untagged, 10);
    // Lets the blocks come to rest, so that the speeds measured after the hit come from the blast.
    ctx.Frames(10);

    // No frame runs between this hit and the checks, so they see the speeds before gravity or drag
    // can change them.
    Hit(hurdle);
    EXPECT_EQ(Time::timeScale, 0.5f);
    EXPECT_EQ(CarBody()->drag, 3.0f);
    EXPECT_TRUE(health->CameraFarCheck);
    // An impulse of 800 falling off over 30 from the struck piece, lifted 2.5.
    Vector3 vHurdle = hurdle->GetComponent<Rigidbody>()->velocity();
    // An impulse of 800 on a mass of 10 gives a speed of 80. The lift makes nearly all of it point
    // upwards.
    EXPECT_NEAR(vHurdle.magnitude(), 80, 1) << "struck at its centre: the whole impulse";
    EXPECT_GT(vHurdle.y, 79);
    Vector3 vNear = near->GetComponent<Rigidbody>()->velocity();
    // The near face of this block is at z = 13.5, which is 5.5 from the struck piece: 80 x (1 -
    // 5.5 / 30) is about 65.
    EXPECT_NEAR(vNear.magnitude(), 80 * (1 - 5.5f / 30), 2);
    EXPECT_GT(vNear.z, 0) << "pushed away from the struck piece";
    EXPECT_GT(vNear.y, 0);
    EXPECT_LT(far->GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f) << "outside the query";
    // As close as the others but on another layer, so distance alone does not decide what is
    // knocked.
    EXPECT_LT(prop->GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f) << "not debris";
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_EQ(chaseCam->target.get(), nullptr) << "the chase camera took the blast shot";
    EXPECT_TRUE(ui->isLevelComplete);
    EXPECT_EQ(ctx.log().Count("car explodes: level comp call"), 1);

    // A second obstacle: no second knock, no second completion.
    GameObject* hurdle2 = Block("Hurdle2", Vector3(60, 0.5f, 0), Layers::Debris, Tags::EndingHurdle);
    GameObject* late = Block("Late", Vector3(62, 0.5f, 0), Layers::Debris, Tags::EndingHurdle, 10);
    ctx.Frames(2);
    Hit(hurdle2);
    EXPECT_LT(late->GetComponent<Rigidbody>()->velocity().magnitude(), 0.1f);

    // 2.5 s of game time at half speed.
    ctx.Seconds(4.9f);
    EXPECT_EQ(Completions(), 0);
    EXPECT_EQ(Time::timeScale, 0.5f);
    ctx.Seconds(0.2f);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
    ctx.Seconds(6);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(Explosions(), 1);
}

TEST_F(Triggers, EndPropBreaksAroundTheCarsWorldPositionAndLaterDebrisDoesNotCompleteAgain) {
    // The car under a parent: its local position (the origin) is not where it is.
    GameObject* cars = ctx.Create("AllCars");
    cars->transform()->SetPosition(Vector3(40, 0, 0));
    // With false the local position is kept, so the car stays at local (0, 0, 0) while its world
    // position becomes that of the parent.
    carGo->transform()->SetParent(cars->transform(), false);
    if (!carGo->GetComponent<TriggerCheck>()) carGo->AddComponent<TriggerCheck>();  // game cars carry one
    ctx.Frames(10);
    // Everything below is placed around x = 40, so the test stops here if the car is not there.
    ASSERT_NEAR(carGo->transform()->position().x, 40, 0.5f);

    // The end prop has a layer of its own, which leads to the breaking of the prop instead of the
    // knocking of debris.
    GameObject* endProp = Block("EndProp", Vector3(40, 1, 6), Layers::EndProp, Tags::EndingHurdle);
    GameObject* broken = ctx.Create("BrokenProp");
    broken->SetActive(false);
    // The level's properties say which object disappears and which hidden one takes its place.
    props->destroyableProp = endProp;
    props->BrokenProp = broken;
    // These pieces are made without a Rigidbody, so one found on them later proves that the blast
    // reached them.
    GameObject* piece = Block("Piece", Vector3(45, 0.5f, 0), Layers::EndPropPieces);  // 5 away
    GameObject* byOrigin =
        Block("ByOrigin", Vector3(2, 0.5f, 0), Layers::EndPropPieces);  // by the local position
    GameObject* outside = Block("Outside", Vector3(52, 0.5f, 0), Layers::EndPropPieces);  // 12 away
    // In reach of the car but on the default layer, so it must stay static.
    GameObject* scenery = Block("Scenery", Vector3(44, 0.5f, -3), Layers::Default);
    ctx.Frames(2);

    Hit(endProp);
    EXPECT_FALSE(endProp->activeSelf());
    EXPECT_TRUE(broken->activeSelf());
    EXPECT_EQ(Time::timeScale, 0.5f);
    auto* rb = piece->GetComponent<Rigidbody>();
    ASSERT_NE(rb, nullptr);
    EXPECT_EQ(rb->mass, 10);
    // 180 over radius 15 from the car, the piece's near face 4.5 away.
    Vector3 v = rb->velocity();
    // 180 on a mass of 10 gives 18, and at 4.5 of 15 units 70 percent is left, about 12.6.
    EXPECT_NEAR(v.magnitude(), 18 * (1 - 4.5f / 15), 1.5f);
    EXPECT_GT(v.x, 0);
    EXPECT_GT(v.y, 0);
    EXPECT_EQ(byOrigin->GetComponent<Rigidbody>(), nullptr) << "queried at the local position";
    // At 12 units it lies within the blast radius of 15 but still gets no body, so the search for
    // pieces reaches less far than the force.
    EXPECT_EQ(outside->GetComponent<Rigidbody>(), nullptr);
    EXPECT_EQ(scenery->GetComponent<Rigidbody>(), nullptr);
    EXPECT_TRUE(ButtonsHidden());
    EXPECT_TRUE(ui->isLevelComplete);

    // A layer-17 obstacle a second later still knocks its pieces.
    ctx.Seconds(1);
    GameObject* hurdle = Block("Hurdle", Vector3(40, 0.5f, -8), Layers::Debris, Tags::EndingHurdle);
    GameObject* debris = Block("Debris", Vector3(40, 0.5f, -12), Layers::Debris, Tags::EndingHurdle, 10);
    ctx.Frames(2);
    Hit(hurdle);
    // The knock for debris is tracked apart from the end prop. A piece this close gets a speed
    // near 70, far above the limit of 10.
    EXPECT_GT(debris->GetComponent<Rigidbody>()->velocity().magnitude(), 10);

    // Counted from the hit on the prop: none after about 4.8 s, one after 5.1 s. The later
    // obstacle neither restarts the wait nor adds a completion.
    ctx.Seconds(3.8f);
    EXPECT_EQ(Completions(), 0);
    ctx.Seconds(0.3f);
    EXPECT_EQ(Completions(), 1);
    ctx.Seconds(6);
    EXPECT_EQ(Completions(), 1);
    EXPECT_EQ(Time::timeScale, 1.0f);
}

// ---------------------------------------------------------------- boundary and tag-filtered triggers

namespace {
// A null filter leaves the component's own tag in place. The two counts are what one trip in and
// out of the zone must produce.
struct EdgeCase {
    const char* id;
    bool boundary;  // a BoundryTrigger; else a TriggerDetection filtering on `filter`
    const char* filter;
    int layer;
    const char* tag;
    int enters, exits;
};

void PrintTo(const EdgeCase& c, std::ostream* os) { *os << c.id; }

// The boundary goes by layer: a Player tag on another layer does nothing. The detection goes by
// tag: the car's layer without the tag does nothing.
const EdgeCase kEdges[] = {
    {"BoundaryExitByTheCarLayer", true, nullptr, Layers::PlayerCar, Tags::Untagged, 0, 1},
    {"BoundaryIgnoresOtherLayers", true, nullptr, Layers::LooseProps, Tags::Player, 0, 0},
    {"DetectionDefaultPlayerTag", false, nullptr, Layers::PlayerCharacter, Tags::Player, 1, 1},
    {"DetectionIgnoresOtherTags", false, nullptr, Layers::PlayerCar, Tags::Untagged, 0, 0},
    {"DetectionCustomTag", false, "Cargo", Layers::Default, "Cargo", 1, 1},
};
}  // namespace

class EdgeTriggers : public Triggers, public ::testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTriggers, FireOnTheirEntriesAndExits) {
    const EdgeCase& c = GetParam();
    GameObject* zone = Zone("Zone", Vector3(30, 2, 30));
    int enters = 0, exits = 0;
    if (c.boundary) {
        // The boundary is listened to for exits alone, so enters stays 0 in its rows.
        zone->AddComponent<BoundryTrigger>()->OnBoundaryExit.AddListener([&] { ++exits; });
    } else {
        auto* t = zone->AddComponent<TriggerDetection>();
        if (c.filter) t->Tag = c.filter;
        t->TriggerEnterEvent.AddListener([&] { ++enters; });
        t->TriggerExitEvent.AddListener([&] { ++exits; });
    }
    // Starts well outside the zone, and two frames pass there, so the move below is a real entry
    // and not an overlap from the start.
    GameObject* mover = Block("Mover", Vector3(60, 1, 60), c.layer, c.tag, 5, true);
    ctx.Frames(2);
    mover->transform()->SetPosition(Vector3(30, 1, 30));
    ctx.Frames(3);
    EXPECT_EQ(enters, c.enters);
    // An exit must not be reported while the body is still inside.
    EXPECT_EQ(exits, 0);
    mover->transform()->SetPosition(Vector3(60, 1, 60));
    ctx.Frames(3);
    EXPECT_EQ(enters, c.enters);
    EXPECT_EQ(exits, c.exits);
}

INSTANTIATE_TEST_SUITE_P(Table, EdgeTriggers, ::testing::ValuesIn(kEdges),
                         [](const ::testing::TestParamInfo<EdgeCase>& info) {
                             // The id becomes part of the test's name, so it must be unique and
                             // free of spaces.
                             return std::string(info.param.id);
                         });

// ---------------------------------------------------------------- delivery zone

TEST_F(Triggers, DeliveryZoneDrawsInEachAcceptedObjectAndHidesIt) {
    // A cube of 6 around (10, 1, 10), so it spans 7 to 13 in x and z and heights from -2 to 4.
    GameObject* zone = Zone("Delivery", Vector3(10, 1, 10), Vector3(6, 6, 6));
    zone->AddComponent<DeactivateTrigger>()->TargetTag = "Cargo";
    GameObject* first = Block("Cargo1", Vector3(30, 2.5f, 30), Layers::Default, "Cargo", 5, true);
    GameObject* second = Block("Cargo2", Vector3(30, 2.5f, -30), Layers::Default, "Cargo", 5, true);
    GameObject* stray = Block("Stray", Vector3(-30, 2.5f, 30), Layers::Default, Tags::Untagged, 5, true);
    ctx.Frames(2);

    // Both go in 1.5 units off the centre on either axis, so being drawn in shows as a change of
    // position.
    first->transform()->SetPosition(Vector3(11.5f, 2.5f, 8.5f));
    stray->transform()->SetPosition(Vector3(8.5f, 2.5f, 11.5f));
    ctx.Frames(2);
    ctx.Seconds(0.4f);
    EXPECT_NEAR(first->transform()->position().x, 11.5f, 1e-4f) << "waits half a second first";

    // Just past the half second: x and z are already at the centre while the height is still on
    // its way from 2.5 down to 1.
    ctx.Seconds(0.2f);
    Vector3 p = first->transform()->position();
    EXPECT_NEAR(p.x, 10, 1e-4f);
    EXPECT_NEAR(p.z, 10, 1e-4f);
    EXPECT_GT(p.y, 1.2f) << "keeps its own height, then sinks to the zone";
    EXPECT_TRUE(first->activeSelf());

    // The second object arrives while the first is still sinking, so the zone has to handle the
    // two at the same time.
    second->transform()->SetPosition(Vector3(9, 2.5f, 9));
    ctx.Seconds(0.6f);
    EXPECT_FALSE(first->activeSelf());
    // It was hidden only after it had sunk to the zone's own height.
    EXPECT_NEAR(first->transform()->position().y, 1, 1e-3f);
    ctx.Seconds(1.2f);
    EXPECT_FALSE(second->activeSelf()) << "every delivery is drawn in";
    EXPECT_TRUE(stray->activeSelf());
    // The stray lay inside the zone all the time and was not moved, since its tag is not the one
    // asked for.
    EXPECT_NEAR(stray->transform()->position().x, 8.5f, 1e-4f);
}

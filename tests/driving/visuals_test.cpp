// The driven car's visuals: the HUD speedometer (rounding, gear, tachometer
// colours), the pooled trail particles that need the road under the car, tyre
// marks only from a wheel sliding on the ground, the timed effect pool, the
// trail texture scale, and the fake shadow plane under the driven car with the
// parked cars' minimap markers.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "content/cars/CarCatalogue.h"
#include "content/cars/SpecialCars.h"
#include "core/GameManager.h"
#include "core/LayerTable.h"
#include "core/PrefsManager.h"
#include "driving/CarParticleTrail.h"
#include "driving/CarShadow.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_CarController.h"
#include "driving/TrailPooling.h"
#include "driving/TrailRender.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/LineRenderer.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/driving/DrivingWorld.h"

namespace {
// A car that only carries readings: its physics controller never steps.
TVX_CarController* ReadingsCar(TestContext& ctx, const char* name) {
    // Components added within the scope start when it closes, so the controller is already
    // disabled and linked by then.
    BuildScope scope;
    auto* go = ctx.Create(name);
    auto* vc = go->AddComponent<VehicleController>();
    vc->enabled = false;
    auto* car = go->AddComponent<TVX_CarController>();
    car->controller = vc;
    return car;
}

// Builds a HUD whose meter has its texts and bar but no car, leaving each test to hand one over or
// let the meter find it.
class Speedometer : public DrivingWorldTest {
protected:
    NewSpeedometer* meter = nullptr;
    Text* speed = nullptr;
    Text* gear = nullptr;
    Image* bar = nullptr;

    void SetUp() override {
        // The base set-up runs first, as it does in the other fixtures here that extend
        // DrivingWorldTest.
        DrivingWorldTest::SetUp();
        auto* hud = ctx.Create("Speedometer");
        speed = ctx.Create("Speed", hud->transform())->AddComponent<Text>();
        gear = ctx.Create("Gear", hud->transform())->AddComponent<Text>();
        bar = ctx.Create("Throttle", hud->transform())->AddComponent<Image>();
        meter = hud->AddComponent<NewSpeedometer>();
        meter->speedValueTxt = speed;
        meter->gearValueTxt = gear;
        meter->throttleFill = bar;
    }
    // Writes the readings straight into the car's VehicleController. They hold from frame to frame
    // because ReadingsCar disabled that component.
    static void Read(TVX_CarController* car, float kmh, int g, float rpm, float maxRpm = 7000) {
        VehicleController& vc = Vc(car);
        vc.speed = kmh;
        vc.currentGear = g;
        vc.engineRPM = rpm;
        vc.maxEngineRPM = maxRpm;
    }
};

TEST_F(Speedometer, ShowsSpeedHalvesToEvenTheGearAndTheRevBarInItsColours) {
    TVX_CarController* car = ReadingsCar(ctx, "Car");
    meter->carController = car;
    const Color cyan{0, 1, 1, 1}, green{0, 1, 0, 1}, red{1, 0, 0, 1};
    struct Case {
        float kmh;
        int gear;
        float rpm, maxRpm;
        int shown;
        float fill;
        // The colour follows the fill: cyan below 0.6, green from 0.6, red from 0.9. The rows sit
        // on both sides of each limit: 4199 of 7000 is cyan and 4200 is green, 6299 is green and
        // 6300 is red.
        Color colour;
    } cases[] = {
        {72.5f, 3, 6300, 7000, 72, 0.9f, red},  // a half goes to the even neighbour
        {73.5f, 3, 6000, 7000, 74, 6000.0f / 7000, green},
        {72.49f, 3, 900, 7000, 72, 900.0f / 7000, cyan},
        {72.51f, 3, 4199, 7000, 73, 4199.0f / 7000, cyan},
        {0.5f, 1, 4200, 7000, 0, 0.6f, green},
        {1.5f, 1, 6299, 7000, 2, 6299.0f / 7000, green},
        {-2.5f, -1, 3000, 6000, -2, 0.5f, cyan},
        {190, 6, 7000, 7000, 190, 1, red},
        {150, 6, 7600, 7000, 150, 1, red},  // over the limit: a full bar
        {30, 2, 3000, 0, 30, 0, cyan},      // no rev limit: an empty bar, not NaN
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kmh);
        Read(car, c.kmh, c.gear, c.rpm, c.maxRpm);
        // One frame is enough for the meter to pick up the new readings, so no row depends on the
        // one before it.
        ctx.Frames(1);
        EXPECT_EQ(meter->speedValue, c.shown);
        EXPECT_EQ(speed->text, std::to_string(c.shown));
        EXPECT_EQ(meter->gearValue, c.gear);
        EXPECT_EQ(gear->text, std::to_string(c.gear));
        EXPECT_FLOAT_EQ(bar->fillAmount, c.fill);
        EXPECT_EQ(bar->color, c.colour);
    }
}

TEST_F(Speedometer, StartsOnTheDrivenCarFreezesWhileItIsParkedAndFollowsTheCarItIsHanded) {
    TVX_CarController* first = ReadingsCar(ctx, "First");
    // The meter has no car of its own yet; this has to be set before its first frame, when it
    // looks for the driven one.
    gameplay->activePlayerVehicle = first;
    Read(first, 40, 2, 3500);
    ctx.Frames(1);
    EXPECT_EQ(meter->carController.get(), first) << "taken from the gameplay manager at start";
    EXPECT_EQ(speed->text, "40");

    first->enabled = false;  // parked
    // 6800 of 7000 would fill the bar to 0.97 and turn it red. The bar staying cyan from 3500
    // (0.5) shows that it freezes along with the text.
    Read(first, 90, 4, 6800);
    ctx.Frames(3);
    EXPECT_EQ(speed->text, "40");
    EXPECT_EQ(bar->color, (Color{0, 1, 1, 1}));

    TVX_CarController* second = ReadingsCar(ctx, "Second");
    Read(second, 120, 5, 6500);
    meter->carController = second;  // as the HUD hands over a new car
    ctx.Frames(1);
    EXPECT_EQ(speed->text, "120");
    EXPECT_EQ(gear->text, "5");

    // The meter still refers to this car when it goes, so its next update has to notice that the
    // object is dead instead of reading it.
    Object::DestroyImmediate(second->gameObject());
    ctx.Frames(1);
    EXPECT_EQ(speed->text, "120") << "a destroyed car leaves the last reading";
}

// Game cars (with their trail, shadow and damage parts) driven over a road
// strip or plain ground, and the level's shadow plane.
class CarVisuals : public DrivingWorldTest {
protected:
    GameObject* plane = nullptr;
    std::vector<GameObject*> surfaces;

    void SetUp() override {
        DrivingWorldTest::SetUp();
        plane = ctx.Create("FakeShadow");
        auto* quad = ctx.Create("Quad", plane->transform());
        // CarShadow is expected to pick this half-transparent black up from the quad as its
        // newColor.
        quad->AddComponent<MeshRenderer>()->materials = {
            std::make_shared<Material>("Shadow", Color(0, 0, 0, 0.5f))};
        // The plane starts off, so a test that finds it active knows a shadow switched it on.
        plane->SetActive(false);
        // The cars' shadows get their plane from the level manager, so this has to be set before a
        // car is built.
        levels->FakeShadow = plane;
    }
    // Adds a flat rectangular collider at height y. The layer is what tells road from ground for
    // the trail and the shadow ray.
    void Surface(int layer, float x0, float x1, float z0, float z1, float y = 0) {
        auto* go = ctx.Create("Surface");
        go->layer = layer;
        auto mesh = std::make_shared<Mesh>();
        mesh->SetVertices({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
        // This winding makes both triangles face up: the edge along +z crossed with the edge along
        // +x gives +y. Reversed, the surface would face away from the car above it.
        mesh->SetTriangles({0, 1, 2, 0, 2, 3});
        mesh->RecalculateBounds();
        go->AddComponent<MeshCollider>()->sharedMesh = mesh;
        surfaces.push_back(go);
    }
    // Removes what Surface made, at once, so that a following case does not find its car on the
    // previous layer as well.
    void ClearSurfaces() {
        for (auto* s : surfaces) Object::DestroyImmediate(s);
        surfaces.clear();
    }
    // The first catalogue car as the game builds it, settled, then driven.
    TVX_CarController* GameCar(Vector3 at) {
        // Lay the surface first, because the car spends a second settling on it. On a load failure
        // this records the error and returns null, so callers must assert the result before using
        // it.
        std::vector<CarModel> cars;
        std::string error;
        if (!LoadCarCatalogue(DW_SOURCE_DIR "/content/cars.json", cars, error) || cars.empty()) {
            ADD_FAILURE() << error;
            return nullptr;
        }
        GameObject* go = BuildGameCar(cars.front(), 0);
        go->transform()->SetPosition(at);
        // The car comes to rest before it is made the driven one. This second also counts towards
        // the trail's timers.
        ctx.Seconds(1.0f);
        auto* car = go->GetComponent<TVX_CarController>();
        car->SetCarForDrive();
        gameplay->activePlayerVehicle = car;
        // The gameplay manager switches the driven car's shadow on.
        car->ThisCarShaddow.get()->enabled = true;
        return car;
    }
    static CarParticleTrail* TrailOf(TVX_CarController* car) {
        return car->gameObject()->GetComponentInChildren<CarParticleTrail>();
    }
    static int ActiveParticles(const CarParticleTrail* trail) {
        int n = 0;
        // Entries whose object has been destroyed count as off; an active one adds 1.
        for (auto& p : trail->particlePool) n += p.get() && p.get()->activeSelf();
        return n;
    }
    // Holds the car at `kmh` along its heading for `seconds`.
    void Hold(TVX_CarController* car, float kmh, float seconds) {
        // The speed is set again on each call, so drag cannot pull the car below kmh during the
        // run.
        Run(seconds, [&] {
            Vc(car).SetSpeed(kmh);
            return true;
        });
    }
};

TEST_F(CarVisuals, TrailParticlesAreLeftOnlyOnTheRoadAndOnlyAboveTheMinimumSpeed) {
    struct Case {
        const char* what;
        int layer;
        float kmh;
        // The expected count is 1 only where both conditions hold. The minimum speed lies
        // somewhere between the 25 and 60 km/h used here.
        int active;
    } cases[] = {
        {"road, fast", Layers::Road, 60, 1},
        {"ground, fast", Layers::Ground, 60, 0},
        {"road, slow", Layers::Road, 25, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Surface(c.layer, -100, 100, -100, 400);
        TVX_CarController* car = GameCar({0, 0, 0});
        ASSERT_TRUE(car);
        CarParticleTrail* trail = TrailOf(car);
        ASSERT_TRUE(trail);
        ASSERT_EQ(trail->particlePool.size(), 50u);
        EXPECT_EQ(ActiveParticles(trail), 0);
        // Pooled particles are children of the trail, so they move with the car and go when it is
        // destroyed.
        for (auto& p : trail->particlePool) EXPECT_EQ(p.get()->transform()->parent(), trail->transform());

        // The settling second in GameCar plus 2.3 s makes 3.3 s, which leaves one spawn 0.3 s old.
        Hold(car, c.kmh, 2.3f);  // past the first spawn attempt at 3 s from the trail's start
        EXPECT_EQ(ActiveParticles(trail), c.active);
        if (c.active) {
            // The pool is searched from the front, so with all entries free the first one is
            // taken.
            GameObject* on = trail->particlePool.front().get();
            EXPECT_TRUE(on->activeSelf());
            EXPECT_EQ(on->transform()->parent(), trail->transform());
            EXPECT_LT(Quaternion::Angle(on->transform()->rotation(), trail->transform()->rotation()), 0.5f);
            Hold(car, c.kmh, 1.0f);
            EXPECT_GT(on->GetComponent<ParticleSystem>()->particleCount(), 0) << "it smokes while it is on";
            Hold(car, c.kmh, 1.5f);  // 2.8 s after the spawn
            EXPECT_FALSE(on->activeSelf()) << "switched off after its lifetime";
        }
        // A new car per case gives a fresh pool and a spawn timer that starts from zero.
        Object::DestroyImmediate(car->gameObject());
        ClearSurfaces();
    }
}

TEST_F(CarVisuals, TrailParticlesStayOnForTheirLifetimeInsteadOfVanishingAtOnce) {
    Surface(Layers::Road, -100, 100, -100, 400);
    TVX_CarController* car = GameCar({0, 0, 0});
    ASSERT_TRUE(car);
    CarParticleTrail* trail = TrailOf(car);
    // With a lifetime of zero the waits below would prove nothing.
    EXPECT_GT(trail->_ParticleLifeinterval, 0);
    // The car stands still, yet this call must light a particle: the speed limit applies to the
    // timed attempts, not to SpawnParticle itself. Standing still also keeps those attempts from
    // adding a second particle to the count.
    trail->SpawnParticle();
    ctx.Frames(2);
    EXPECT_EQ(ActiveParticles(trail), 1);
    // The two waits bracket the lifetime, ending about 0.1 s before and 0.1 s after it.
    ctx.Seconds(trail->_ParticleLifeinterval - 0.1f);
    EXPECT_EQ(ActiveParticles(trail), 1);
    ctx.Seconds(0.2f);
    EXPECT_EQ(ActiveParticles(trail), 0);

    // The car switched off (parked) while a particle is on: the wait stops
    // with it, and the particle goes back to the pool when the car returns.
    trail->SpawnParticle();
    ctx.Frames(1);
    // Deactivating the object ends the pending switch-off, so nothing else would return this
    // particle to the pool. Coming back has to clear it, or the pool would lose one entry for each
    // such parking.
    car->gameObject()->SetActive(false);
    ctx.Seconds(3);
    car->gameObject()->SetActive(true);
    ctx.Frames(1);
    EXPECT_EQ(ActiveParticles(trail), 0);
    // 3.1 s at speed covers one spawn interval counted from the car's return.
    Hold(car, 60, 3.1f);
    EXPECT_EQ(ActiveParticles(trail), 1) << "spawning again after the car came back";
}

TEST_F(CarVisuals, WithEveryTrailParticleOnSpawningChangesNothing) {
    Surface(Layers::Road, -100, 100, -100, 400);
    TVX_CarController* car = GameCar({0, 0, 0});
    ASSERT_TRUE(car);
    CarParticleTrail* trail = TrailOf(car);
    // Using up the pool by hand makes GetInactiveParticle return null, which SpawnParticle must
    // accept without touching any entry.
    for (auto& p : trail->particlePool) p.get()->SetActive(true);
    EXPECT_EQ(trail->GetInactiveParticle(), nullptr);
    trail->SpawnParticle();
    Hold(car, 60, 4);  // a routine spawn attempt and a lifetime go by
    EXPECT_EQ(ActiveParticles(trail), 50) << "no switch-off was scheduled for a particle it did not spawn";
}

// Streaks are drawn only by a rear wheel sliding on the ground: not in a
// straight line, yes in a handbrake turn, and in the air no streak grows and no
// smoke is added.
TEST_F(CarVisuals, TyreMarksOnlyWhereAWheelSlidesOnTheGround) {
    // The square is 800 m wide, so the car cannot leave the road during the runs and the handbrake
    // turn.
    Surface(Layers::Road, -400, 400, -400, 400);
    TVX_CarController* car = GameCar({0, 0, 0});
    ASSERT_TRUE(car);
    VehicleController& vc = Vc(car);
    std::vector<TrailRenderer*> streaks = car->gameObject()->GetComponentsInChildren<TrailRenderer>();
    // There is one streak for each rear wheel.
    ASSERT_EQ(streaks.size(), 2u);
    // Total points in both streaks; a value above zero means that a mark is being shown.
    const auto points = [&] {
        int n = 0;
        for (auto* s : streaks) n += s->positionCount();
        return n;
    };
    // True only while no wheel touches the ground, so a car landing on one wheel already counts as
    // down.
    const auto allUp = [&] {
        for (const VehicleWheel& w : vc.wheels)
            if (w.wheelCollider.get()->isGrounded()) return false;
        return true;
    };

    int most = 0;
    // Put at speed, the wheels drag until they spin up to the road's speed;
    // those marks fade within a second.
    Run(1, [&] {
        vc.SetSpeed(60);
        return true;
    });
    // The maximum is first taken in this run, after the spin-up marks have gone, so they cannot
    // count as streaks of straight driving.
    Run(2, [&] {
        vc.gasInput = 0.6f;
        most = std::max(most, points());
        return true;
    });
    EXPECT_EQ(most, 0) << "streaks in a straight line";

    // The maximum is still 0 from the straight run, so a value above zero can only come from this
    // turn.
    Run(1.5f, [&] {
        vc.gasInput = 1;
        vc.steerInput = 1;
        vc.handbrakeInput = 1;
        most = std::max(most, points());
        return true;
    });
    EXPECT_GT(most, 0) << "no streak in a handbrake turn";

    // Thrown up at speed with a lit trail particle, the car falls back.
    vc.gasInput = vc.steerInput = vc.handbrakeInput = 0;
    // A lit particle is needed here: without one, the smoke checks below would have no emitter
    // that had to be stopped.
    TrailOf(car)->SpawnParticle();
    // A fall of 25 m from rest takes about 2.3 s at standard gravity, longer than the 1.5 s
    // watched below.
    car->transform()->SetPosition(car->transform()->position() + Vector3(0, 25, 0));
    int upFrames = 0;
    Run(1.5f, [&] {
        // The check is repeated after the frame, because a wheel may touch down during it and then
        // has every right to mark and smoke.
        if (!allUp()) return true;
        const int before = points();
        std::map<ParticleSystem*, int> smokeBefore;
        // Passing true takes in inactive emitters too, so one that is switched on during the frame
        // is compared as well.
        for (auto* smoke : car->gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            smokeBefore[smoke] = smoke->particleCount();
        // The callback steps a frame itself, so that the counts before and after differ by exactly
        // that frame.
        ctx.Frames(1);
        if (!allUp()) return true;
        ++upFrames;
        EXPECT_LE(points(), before) << "a streak grew in the air";
        for (auto* s : streaks) EXPECT_FALSE(s->emitting) << "a streak drawing in the air";
        for (auto [smoke, count] : smokeBefore) {
            EXPECT_FALSE(smoke->isEmitting()) << "smoking in the air, frame " << upFrames;
            // Smoke already in the air may live on and fade, so the count may fall but not rise.
            EXPECT_LE(smoke->particleCount(), count) << "smoke added in the air";
        }
        return true;
    });
    // Guards against an empty pass: if the car never left the ground, none of the checks above
    // would have run.
    EXPECT_GT(upFrames, 30) << "the car was not in the air";
}

TEST_F(CarVisuals, TheShadowPlaneSitsUnderTheDrivenCarAndFollowsIt) {
    // The mode is set before the car exists, because the shadow acts on it when it starts.
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    Surface(Layers::Ground, -100, 100, -100, 400);
    TVX_CarController* car = GameCar({0, 0, 0});
    ASSERT_TRUE(car);
    CarShadow* shadow = car->ThisCarShaddow.get();
    ctx.Frames(1);
    EXPECT_TRUE(plane->activeSelf());
    EXPECT_EQ(shadow->ombrePlane.get(), plane->transform());
    EXPECT_EQ(shadow->newColor, Color(0, 0, 0, 0.5f));
    for (int i = 0; i < 2; ++i) {
        Hold(car, 40, 1);
        const Vector3 carAt = car->transform()->position();
        const Vector3 at = plane->transform()->position();
        EXPECT_NEAR(at.x, carAt.x, 0.02f);
        // The car drives along z, so the lag shows on this axis: 40 km/h is 11.1 m/s, and 0.2 m is
        // about 18 ms of travel. Sideways a tenth of that is allowed.
        EXPECT_NEAR(at.z, carAt.z, 0.2f) << "one frame behind at most";
        EXPECT_NEAR(at.y, 0.06f, 0.01f) << "just above the ground";
    }
    // Two seconds at 11.1 m/s is about 22 m, so a plane that stopped following would fall short of
    // 15.
    EXPECT_GT(plane->transform()->position().z, 15);

    car->ExitCar();
    const Vector3 left = plane->transform()->position();
    // The plane belongs to the level and not to the car, so it must outlive the car and keep its
    // place.
    Object::DestroyImmediate(car->gameObject());
    ctx.Frames(5);
    EXPECT_EQ(plane->transform()->position(), left) << "a parked car lets go of the plane";
}

// The shadow on a bare car object, so the pose is exact.
class ShadowPlane : public CarVisuals {
protected:
    GameObject* car = nullptr;
    GameObject* lights = nullptr;
    CarShadow* shadow = nullptr;

    // The mode goes first and the fields are filled inside the scope, so the shadow starts with
    // its mask, offset and lights known.
    void Build(const std::string& mode) {
        PrefsManager::SetGameMode(mode);
        BuildScope scope;
        car = ctx.Create("Car");
        lights = ctx.Create("Lights", car->transform());
        // Off at first, so that finding them on shows the shadow did it.
        lights->SetActive(false);
        shadow = car->AddComponent<CarShadow>();
        shadow->_layerMask = LayerMask::Bit(Layers::Ground) | LayerMask::Bit(Layers::Road);
        // An uneven offset, so that a lost or swapped axis shows in the expected position.
        shadow->OffSet = Vector3(0.1f, 0, -0.3f);
        shadow->Lights = lights;
    }
};

TEST_F(ShadowPlane, LiesOnTheGroundUnderTheCarTurnedWithIt) {
    Surface(Layers::Road, -50, 50, -50, 50);
    Build(PrefsManager::DemolitionMode);
    ctx.Frames(1);
    ASSERT_TRUE(plane->activeSelf()) << "started in a demolition level";
    EXPECT_TRUE(lights->activeSelf());
    struct Case {
        Vector3 car;
        float yaw;
        // The first two are the car's height plus 1: 0.5 gives 1.5 and 12 gives 13. At height 25
        // the ground is 26 below the start, out of the ray's reach, and the distance reads 100.
        float distance;  // of the ground below the ray's start, 1 above the car
    } cases[] = {{{3, 0.5f, 4}, 0, 1.5f}, {{-7, 12, 20}, 135, 13}, {{0, 25, 0}, 270, 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        car->transform()->SetPositionAndRotation(c.car, Quaternion::Euler(0, c.yaw, 0));
        ctx.Frames(1);
        EXPECT_NEAR(shadow->distance, c.distance, 1e-3f);
        // The plane floats 0.06 above the point hit: for the first case 0.5 + 1 - 1.44 = 0.06. The
        // offset is added along world axes whatever the yaw, giving (3.1, 0.06, 3.7). On a miss
        // the same sum puts the plane far below, at y = -73.94.
        const Vector3 expected =
            c.car + Vector3(0, 1, 0) - Vector3(0, c.distance - 0.06f, 0) + shadow->OffSet;
        EXPECT_LT(Vector3::Distance(plane->transform()->position(), expected), 1e-3f);
        EXPECT_LT(Vector3::Distance(plane->transform()->up(), Vector3::up()), 1e-3f);
        // DeltaAngle wraps, so a yaw read as 359.99 still matches 0.
        EXPECT_NEAR(Mathf::DeltaAngle(plane->transform()->eulerAngles().y, c.yaw), 0, 0.1f);
    }
}

TEST_F(ShadowPlane, TiltsASixthOfTheWayTowardsASlopeEachFrame) {
    // A 20 degree slope rising towards +x.
    const float slope = 20 * Mathf::Deg2Rad;
    auto* go = ctx.Create("Slope");
    go->layer = Layers::Ground;
    auto mesh = std::make_shared<Mesh>();
    // The slope passes through the origin, and its edges at x = 50 and -50 lie about 18.2 above
    // and below it.
    const float rise = 50 * Mathf::Tan(slope);
    mesh->SetVertices({{-50, -rise, -50}, {-50, -rise, 50}, {50, rise, 50}, {50, rise, -50}});
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    go->AddComponent<MeshCollider>()->sharedMesh = mesh;
    // Unit normal of the slope, about (-0.342, 0.940, 0); it leans towards -x because the ground
    // rises towards +x.
    const Vector3 normal(-Mathf::Sin(slope), Mathf::Cos(slope), 0);

    Build(PrefsManager::CareerMode);
    car->transform()->SetPosition(Vector3(0, 0.5f, 0));
    ctx.Frames(1);
    // The sideways part after one frame is -0.342 / 6 = -0.057, a tilt of about 3.3 of the 20
    // degrees.
    const Vector3 first = Vector3(normal.x / 6, 1, 0).normalized();
    EXPECT_LT(Vector3::Distance(plane->transform()->up(), first), 1e-3f);
    // If a sixth of the remaining gap closes per frame, (5/6)^120 of it is left, which is
    // practically nothing.
    ctx.Frames(120);
    EXPECT_LT(Vector3::Distance(plane->transform()->up(), normal), 3e-3f);
}

TEST_F(ShadowPlane, StaysPutWhenParkedOrOnALowMemoryDevice) {
    Surface(Layers::Ground, -50, 50, -50, 50);
    struct Case {
        const char* what;
        bool lowMemory;
        bool park;
    } cases[] = {{"parked", false, true}, {"low-memory device", true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        auto* gm = ctx.Create("GameManager")->AddComponent<GameManager>();
        gm->LowMemoryDevice = c.lowMemory;
        // The manager and its memory flag must be in place before Build, because the shadow must
        // already hold still in its first frame.
        GameManager::instance = gm;
        // A place below the ground where no shadow would be put, so any move shows. It also undoes
        // what the previous case did to the plane.
        plane->transform()->SetPosition(Vector3(0, -5, 0));
        Build(PrefsManager::CareerMode);
        ctx.Frames(1);
        if (c.park) {
            // Parking puts the lights out and drops the plane, so another car's shadow can use it.
            shadow->DisableShadow();
            EXPECT_FALSE(lights->activeSelf());
            EXPECT_FALSE(shadow->ombrePlane.get());
        }
        const Vector3 before = plane->transform()->position();
        if (c.lowMemory) {
            EXPECT_EQ(before, Vector3(0, -5, 0)) << "never moved, even at the start";
        }
        car->transform()->SetPosition(Vector3(10, 0, 10));
        ctx.Frames(3);
        EXPECT_EQ(plane->transform()->position(), before);
        Object::DestroyImmediate(car);
        Object::DestroyImmediate(gm->gameObject());
        // Clears the shared instance, so the destroyed manager is not carried into the next case.
        GameManager::instance.reset();
    }
}

TEST_F(ShadowPlane, InTheOpenWorldParkedCarsShowTheirMarkerOnlyNearTheDrivenCarEveryThreeSeconds) {
    PrefsManager::SetGameMode(PrefsManager::OpenWorld);
    TVX_CarController* driven = ReadingsCar(ctx, "Driven");
    gameplay->activePlayerVehicle = driven;
    struct Parked {
        MinimapMarker* marker;
        CarShadow* shadow;
    };
    // Makes a parked car from just a marker and a shadow, with the limit set before the shadow
    // starts. ItemEnableDis is the distance from the driven car, here 100 m, beyond which the
    // marker is hidden.
    auto park = [&](const char* name, Vector3 at) {
        BuildScope scope;
        auto* go = ctx.Create(name);
        go->transform()->SetPosition(at);
        auto* marker = go->AddComponent<MinimapMarker>();
        auto* s = go->AddComponent<CarShadow>();
        s->ItemEnableDis = 100;
        return Parked{marker, s};
    };
    Parked near = park("Near", {50, 0, 0});
    Parked far = park("Far", {150, 0, 0});
    // The driven car's own shadow never hides its marker.
    Parked self{driven->gameObject()->AddComponent<MinimapMarker>(),
                driven->gameObject()->AddComponent<CarShadow>()};
    // The strictest limit possible: even at 0 the driven car must keep its marker.
    self.shadow->ItemEnableDis = 0;

    ctx.Seconds(2.9f);
    EXPECT_TRUE(far.marker->enabled) << "nothing is checked before 3 s";
    // The clock is now at 3.1 s, just past the first check: 50 m is within the limit and 150 m is
    // not.
    ctx.Seconds(0.2f);
    EXPECT_TRUE(near.marker->enabled);
    EXPECT_FALSE(far.marker->enabled);
    EXPECT_NEAR(far.shadow->distanceToPlayer, 150, 1e-3f);
    EXPECT_TRUE(self.marker->enabled);
    EXPECT_FALSE(plane->activeSelf()) << "the open world starts no shadow by itself";

    // The distances swap sides: far is now 10 m away and near 110 m. The next check is due at 6 s,
    // so 5.9 s must show the old state and 6.1 s the new one.
    driven->transform()->SetPosition(Vector3(160, 0, 0));
    ctx.Seconds(2.8f);
    EXPECT_FALSE(far.marker->enabled) << "until the next check";
    ctx.Seconds(0.2f);
    EXPECT_TRUE(far.marker->enabled);
    EXPECT_FALSE(near.marker->enabled) << "110 m away now";
}

class Effects : public EngineTest {};

TEST_F(Effects, TheTrailPoolSwitchesOnOneFreeEffectEverySecond) {
    GameObject* effect = ctx.Create("Effect");
    effect->SetActive(false);
    GameObject* poolGo = nullptr;
    TrailPooling* pool = nullptr;
    {
        // The pool makes its copies when it starts, so the effect has to be assigned before the
        // scope closes.
        BuildScope scope;
        poolGo = ctx.Create("Pool");
        // Set before the pool starts, since the copies are expected to be at the pool's own
        // position.
        poolGo->transform()->SetPosition(Vector3(4, 1, -2));
        pool = poolGo->AddComponent<TrailPooling>();
        pool->particleEffect = effect;
    }
    ASSERT_EQ(pool->particles.size(), 15u);
    for (auto& p : pool->particles) {
        EXPECT_FALSE(p.get()->activeSelf());
        EXPECT_EQ(p.get()->transform()->parent(), poolGo->transform());
        EXPECT_EQ(p.get()->transform()->position(), Vector3(4, 1, -2));
    }
    auto active = [&] {
        int n = 0;
        for (auto& p : pool->particles) n += p.get()->activeSelf();
        return n;
    };
    ctx.Seconds(0.9f);
    EXPECT_EQ(active(), 0);
    // 3.1 s in total, so the ticks at 1, 2 and 3 s have each lit one effect.
    ctx.Seconds(2.2f);
    EXPECT_EQ(active(), 3);
    // At 16.1 s there have been 16 ticks for 15 effects, so one tick has already found nothing
    // free.
    ctx.Seconds(13);
    EXPECT_EQ(active(), 15);
    ctx.Seconds(2);
    EXPECT_EQ(active(), 15) << "nothing left to switch on";
    // An effect that switched itself off is used again at the next tick.
    pool->particles[4].get()->SetActive(false);
    // It is the one inactive entry, so the search has to pass over the four lit ones ahead of it.
    EXPECT_EQ(pool->GetPooledObject(), pool->particles[4].get());
    // A little over one interval, so exactly one tick is sure to fall within it.
    ctx.Seconds(1.05f);
    EXPECT_EQ(active(), 15);
}

TEST_F(Effects, TheTrailTextureScaleIsSetOnTheTrailsOwnMaterial) {
    auto shared = std::make_shared<Material>("Streak");
    auto* go = ctx.Create("Trail");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->materials = {shared};
    auto* other = ctx.Create("Other")->AddComponent<TrailRenderer>();
    // Both trails start on the same material, so scaling it in place would change the other
    // trail's streak as well.
    other->materials = {shared};
    auto* tiling = go->AddComponent<TrailRender>();
    tiling->tr = trail;
    tiling->x = 4;
    tiling->y = 0.5f;
    ctx.Frames(1);
    EXPECT_EQ(trail->sharedMaterial()->GetTextureScale("_MainTex"), Vector2(4, 0.5f));
    EXPECT_NE(shared->GetTextureScale("_MainTex"), Vector2(4, 0.5f)) << "the shared one is left alone";
    // Changing the field alone must be enough: the scale is applied again while running, not just
    // at the start.
    tiling->x = 2;
    ctx.Frames(1);
    EXPECT_EQ(trail->sharedMaterial()->GetTextureScale("_MainTex"), Vector2(2, 0.5f));
}
}  // namespace

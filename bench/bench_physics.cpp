// Physics steps per second on one core.
//
// BM_PhysicsStep: 1, 8 and 32 driven cars (1,200 kg, four wheels, constant
// motor torque on the rear pair) pushing into a block of 200 boxes on flat
// ground, every body kept awake. "ours" goes through the game's physics API
// and its step (sync, wheels, Bullet, write-back, contacts); "bare_bullet"
// builds the same bodies straight in Bullet with btRaycastVehicle, to show
// what the layer on top costs.
//
// BM_GameScene: the game's own scenes (career level 10, demolition level 1,
// the open world) as a headless run has them after three seconds of the
// autodriver. "ours": the game keeps playing, and each iteration times one
// step of the world with its listeners (damage, triggers, props); 500 of
// them, ten seconds of play, so the figure is of driving, not of a finished level.
// "bare_bullet" copies the same bodies and static shapes, as they stand after
// those three seconds, into a Bullet world of its own (no wheels, no joints,
// no game: the cars settle on their shells) and steps that. The two are the
// same bodies, not the same play: read them side by side, not as a ratio.
#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/Options.h"
#include "app/Session.h"
#include "bench/AdFreeDataDir.h"
#include "core/PrefsManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Physics.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/physics/World.h"

namespace {

constexpr int kBoxes = 200;
constexpr float kStep = 0.02f;
constexpr float kMotorTorque = 600;  // N·m on each rear wheel
constexpr float kWheelRadius = 0.35f;
constexpr int kWarmUpSteps = 50;

struct Pose {
    float x, z, yaw;  // yaw in degrees
};

// A 15 x 14 block of 1 m boxes (200 of them) around the origin.
std::vector<Pose> BoxSpots() {
    std::vector<Pose> out;
    for (int i = 0; i < kBoxes; ++i) out.push_back({(i % 15 - 7) * 1.02f, (i / 15 - 7) * 1.02f, 0});
    return out;
}

// Cars on the four sides of the block, noses against it, up to eight a side.
std::vector<Pose> CarSpots(int cars) {
    std::vector<Pose> out;
    const float edge = 7.5f * 1.02f + 2.2f;
    for (int i = 0; i < cars; ++i) {
        float along = -7.0f + static_cast<float>(i / 4) * 2.0f;
        switch (i % 4) {
            case 0:
                out.push_back({along, -edge, 0});
                break;
            case 1:
                out.push_back({along, edge, 180});
                break;
            case 2:
                out.push_back({-edge, along, 90});
                break;
            default:
                out.push_back({edge, along, 270});
                break;
        }
    }
    return out;
}

const Vector3 kWheelSpots[4] = {
    {-0.8f, -0.3f, 1.35f}, {0.8f, -0.3f, 1.35f}, {-0.8f, -0.3f, -1.35f}, {0.8f, -0.3f, -1.35f}};

// ---------------------------------------------------------------- ours

struct OurScene {
    std::vector<Rigidbody*> bodies;
};

OurScene BuildOurs(int cars) {
    Engine::Reset();
    OurScene s;
    GameObject* ground = GameObject::Create("Ground");
    ground->transform()->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {200, 1, 200};
    for (auto p : BoxSpots()) {
        GameObject* g = GameObject::Create("Box");
        g->transform()->SetPosition({p.x, 0.5f, p.z});
        g->AddComponent<BoxCollider>();
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 20;
        s.bodies.push_back(rb);
    }
    for (auto p : CarSpots(cars)) {
        GameObject* g = GameObject::Create("Car");
        g->transform()->SetPositionAndRotation({p.x, 0.8f, p.z}, Quaternion::Euler(0, p.yaw, 0));
        g->AddComponent<BoxCollider>()->size = {1.8f, 0.6f, 4.2f};
        auto* rb = g->AddComponent<Rigidbody>();
        rb->mass = 1200;
        rb->centerOfMass = {0, -0.3f, 0};
        s.bodies.push_back(rb);
        for (int w = 0; w < 4; ++w) {
            GameObject* wg = GameObject::Create("Wheel", g->transform());
            wg->transform()->SetLocalPosition(kWheelSpots[w]);
            auto* wc = wg->AddComponent<WheelCollider>();
            wc->radius = kWheelRadius;
            if (w >= 2) wc->motorTorque = kMotorTorque;
        }
    }
    return s;
}

void StepOurs(OurScene& s) {
    for (auto* rb : s.bodies) rb->WakeUp();
    Engine::Get().physics()->Step(kStep);
}

void BM_Ours(benchmark::State& state) {
    LogCapture quiet;
    OurScene s = BuildOurs(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) StepOurs(s);
    for (auto _ : state) StepOurs(s);
    state.SetItemsProcessed(state.iterations());
    state.counters["bodies"] = static_cast<double>(s.bodies.size());
    Engine::Reset();
}

// ---------------------------------------------------------------- bare Bullet

struct BareScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    btBoxShape groundShape{btVector3(100, 0.5f, 100)};
    btBoxShape boxShape{btVector3(0.5f, 0.5f, 0.5f)};
    btBoxShape carBox{btVector3(0.9f, 0.3f, 2.1f)};
    btCompoundShape carShape;
    btDefaultVehicleRaycaster raycaster{&world};
    std::vector<std::unique_ptr<btRigidBody>> statics;
    std::vector<std::unique_ptr<btRigidBody>> bodies;
    std::vector<std::unique_ptr<btRaycastVehicle>> vehicles;
    btRaycastVehicle::btVehicleTuning tuning;

    explicit BareScene(int cars) {
        world.setGravity(btVector3(0, -9.81f, 0));
        // Friction combines by product here: 0.775^2 is about the 0.6 ours averages to.
        const float friction = 0.775f;
        // A static rigid body: the default vehicle raycaster only reports rigid bodies.
        btRigidBody::btRigidBodyConstructionInfo groundInfo(0, nullptr, &groundShape);
        groundInfo.m_startWorldTransform.setOrigin(btVector3(0, -0.5f, 0));
        groundInfo.m_friction = friction;
        auto ground = std::make_unique<btRigidBody>(groundInfo);
        world.addRigidBody(ground.get());
        statics.push_back(std::move(ground));

        btVector3 boxInertia;
        boxShape.calculateLocalInertia(20, boxInertia);
        for (auto p : BoxSpots()) {
            btRigidBody::btRigidBodyConstructionInfo info(20, nullptr, &boxShape, boxInertia);
            info.m_startWorldTransform.setOrigin(btVector3(p.x, 0.5f, p.z));
            info.m_friction = friction;
            auto body = std::make_unique<btRigidBody>(info);
            world.addRigidBody(body.get());
            bodies.push_back(std::move(body));
        }

        // The chassis' centre of mass sits 0.3 m below the box centre, as in ours.
        carShape.addChildShape(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.3f, 0)), &carBox);
        btVector3 carInertia;
        carBox.calculateLocalInertia(1200, carInertia);
        tuning.m_suspensionStiffness = 30;
        tuning.m_suspensionCompression = 4.4f;
        tuning.m_suspensionDamping = 2.3f;
        tuning.m_maxSuspensionTravelCm = 30;
        tuning.m_frictionSlip = 1.0f;
        tuning.m_maxSuspensionForce = 20000;
        for (auto p : CarSpots(cars)) {
            btRigidBody::btRigidBodyConstructionInfo info(1200, nullptr, &carShape, carInertia);
            btQuaternion yaw(btVector3(0, 1, 0), p.yaw * SIMD_RADS_PER_DEG);
            info.m_startWorldTransform = btTransform(yaw, btVector3(p.x, 0.5f, p.z));
            info.m_friction = friction;
            auto chassis = std::make_unique<btRigidBody>(info);
            world.addRigidBody(chassis.get());
            auto vehicle = std::make_unique<btRaycastVehicle>(tuning, chassis.get(), &raycaster);
            vehicle->setCoordinateSystem(0, 1, 2);
            for (int w = 0; w < 4; ++w) {
                Vector3 at = kWheelSpots[w];
                // Rays start a little inside the chassis: from its very surface they would hit it.
                vehicle->addWheel(btVector3(at.x, at.y + 0.35f, at.z), btVector3(0, -1, 0),
                                  btVector3(-1, 0, 0), 0.35f, kWheelRadius, tuning, w < 2);
            }
            for (int w = 2; w < 4; ++w) vehicle->applyEngineForce(kMotorTorque / kWheelRadius, w);
            world.addAction(vehicle.get());
            vehicles.push_back(std::move(vehicle));
            bodies.push_back(std::move(chassis));
        }
    }
    ~BareScene() {
        for (auto& v : vehicles) world.removeAction(v.get());
        for (auto& b : bodies) world.removeRigidBody(b.get());
        for (auto& o : statics) world.removeRigidBody(o.get());
    }
    void Step() {
        for (auto& b : bodies) b->activate(true);
        world.stepSimulation(kStep, 0, kStep);
    }
};

void BM_Bare(benchmark::State& state) {
    BareScene s(static_cast<int>(state.range(0)));
    for (int i = 0; i < kWarmUpSteps; ++i) s.Step();
    for (auto _ : state) s.Step();
    state.SetItemsProcessed(state.iterations());
    state.counters["bodies"] = static_cast<double>(s.bodies.size());
}

// ---------------------------------------------------------------- the game's scenes

struct GameScene {
    std::unique_ptr<Session> session;
    std::filesystem::path dir;
    explicit GameScene(const std::string& mode, int level) {
        dir = std::filesystem::temp_directory_path() / ("dentworks-bench-physics-" + mode);
        std::filesystem::remove_all(dir);
        WriteAdFreeSettings(dir);
        Options o;
        o.headless = true;
        o.dataDir = dir.string();
        o.mode = mode;
        o.level = level;
        o.car = 0;
        o.autodrive = true;
        o.seconds = 3;
        session = std::make_unique<Session>(o);
        session->Run();
    }
    ~GameScene() {
        session.reset();
        Engine::Reset();
        std::filesystem::remove_all(dir);
    }
};

// Each iteration the game plays one frame of one fixed step (untimed), then
// the world takes one more step, timed: a step of the live scene, its
// listeners included.
void BM_Game(benchmark::State& state, const std::string& mode, int level) {
    LogCapture quiet;
    GameScene scene(mode, level);
    PhysicsHooks* physics = Engine::Get().physics();
    int objects = 0;
    if (auto* w = dw::physics::World::Existing()) objects = w->dynamics()->getNumCollisionObjects();
    for (auto _ : state) {
        Engine::Get().RunFrame(kStep);
        const auto start = std::chrono::steady_clock::now();
        physics->Step(kStep);
        state.SetIterationTime(
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = objects;
}

// The game scene's bodies and static shapes in a Bullet world of their own.
struct MirrorScene {
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    explicit MirrorScene(btDiscreteDynamicsWorld& from) {
        world.setGravity(from.getGravity());
        const auto& all = from.getCollisionObjectArray();
        for (int i = 0; i < all.size(); ++i) {
            btCollisionObject* o = all[i];
            // The layers the game lets meet, as Bullet's own filter groups.
            const auto* owner = static_cast<const dw::physics::Owner*>(o->getUserPointer());
            const int group = owner ? static_cast<int>(owner->layerBits) : -1;
            const int mask = owner ? static_cast<int>(owner->collidesWith) : -1;
            if (auto* rb = btRigidBody::upcast(o)) {
                const float mass = rb->getInvMass() > 0 ? 1.0f / rb->getInvMass() : 0.0f;
                btVector3 inertia(0, 0, 0);
                const btVector3 inv = rb->getInvInertiaDiagLocal();
                for (int k = 0; k < 3; ++k) inertia[k] = inv[k] > 0 ? 1.0f / inv[k] : 0.0f;
                btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, rb->getCollisionShape(),
                                                              inertia);
                info.m_startWorldTransform = rb->getWorldTransform();
                info.m_friction = rb->getFriction();
                auto copy = std::make_unique<btRigidBody>(info);
                copy->setCollisionFlags(rb->getCollisionFlags() &
                                        ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
                copy->setLinearVelocity(rb->getLinearVelocity());
                copy->setAngularVelocity(rb->getAngularVelocity());
                copy->setActivationState(rb->getActivationState());
                world.addRigidBody(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            } else {
                auto copy = std::make_unique<btCollisionObject>();
                copy->setCollisionShape(o->getCollisionShape());
                copy->setWorldTransform(o->getWorldTransform());
                copy->setCollisionFlags(o->getCollisionFlags() &
                                        ~btCollisionObject::CF_CUSTOM_MATERIAL_CALLBACK);
                copy->setFriction(o->getFriction());
                world.addCollisionObject(copy.get(), group, mask);
                objects.push_back(std::move(copy));
            }
        }
    }
    ~MirrorScene() {
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
};

void BM_GameBare(benchmark::State& state, const std::string& mode, int level) {
    LogCapture quiet;
    GameScene scene(mode, level);
    auto* w = dw::physics::World::Existing();
    if (!w) {
        state.SkipWithError("no physics world in the scene");
        return;
    }
    MirrorScene mirror(*w->dynamics());
    for (auto _ : state) mirror.world.stepSimulation(kStep, 0, kStep);
    state.SetItemsProcessed(state.iterations());
    state.counters["objects"] = static_cast<double>(mirror.objects.size());
}

void BM_Game_career10(benchmark::State& s) { BM_Game(s, PrefsManager::CareerMode, 9); }
void BM_Game_demolition1(benchmark::State& s) { BM_Game(s, PrefsManager::DemolitionMode, 0); }
void BM_Game_openworld(benchmark::State& s) { BM_Game(s, PrefsManager::OpenWorld, 0); }
void BM_GameBare_career10(benchmark::State& s) { BM_GameBare(s, PrefsManager::CareerMode, 9); }
void BM_GameBare_demolition1(benchmark::State& s) { BM_GameBare(s, PrefsManager::DemolitionMode, 0); }
void BM_GameBare_openworld(benchmark::State& s) { BM_GameBare(s, PrefsManager::OpenWorld, 0); }

}  // namespace

BENCHMARK(BM_Ours)->Name("BM_PhysicsStep/ours")->Arg(1)->Arg(8)->Arg(32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Bare)
    ->Name("BM_PhysicsStep/bare_bullet")
    ->Arg(1)
    ->Arg(8)
    ->Arg(32)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK(BM_Game_career10)
    ->Name("BM_GameScene/ours/career10")
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameBare_career10)
    ->Name("BM_GameScene/bare_bullet/career10")
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Game_demolition1)
    ->Name("BM_GameScene/ours/demolition1")
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameBare_demolition1)
    ->Name("BM_GameScene/bare_bullet/demolition1")
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_Game_openworld)
    ->Name("BM_GameScene/ours/openworld")
    ->UseManualTime()
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_GameBare_openworld)
    ->Name("BM_GameScene/bare_bullet/openworld")
    ->Iterations(500)
    ->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();

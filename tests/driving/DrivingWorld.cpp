/*
 * Sets up a small playable world for tests that drive a real car. SetUp publishes the gameplay,
 * level and UI managers through their static pointers before a car exists, because the car's hooks
 * reach them there. Ground comes next: SpawnCar runs a second of physics to settle the suspension,
 * and without a floor the car would fall through it. DriveCar builds on SpawnCar and hands the car
 * to the player, and Run then steps the world frame by frame. The vehicle settings are static, so
 * they are reset on both sides of a test.
 */
#include "tests/driving/DrivingWorld.h"

#include <memory>
#include <string>
#include <vector>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarCatalogue.h"
#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/GamePlayManager.h"
#include "level/LevelManager.h"
#include "level/UiManager.h"
#include "missions/JumpCounter.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"

void DrivingWorldTest::SetUp() {
    VehicleSettings::Reset();
    gameplay = ctx.Create("GamePlayManager")->AddComponent<GamePlayManager>();
    // The mask is a set of bits, not a layer index: shifting 1 by the index selects that layer
    // alone, the one AddGround gives its quads.
    gameplay->groundLayerMask = 1 << Layers::Ground;
    GamePlayManager::Instance = gameplay;
    levels = ctx.Create("LevelManager")->AddComponent<LevelManager>();
    LevelManager::instance = levels;
    auto* hud = ctx.Create("UiManager");
    ui = hud->AddComponent<UiManager>();
    ui->JumpCounter = ctx.Create("JumpCounter", hud->transform())->AddComponent<JumpCounter>();
    UiManager::instance = ui;
}

void DrivingWorldTest::TearDown() { VehicleSettings::Reset(); }

void DrivingWorldTest::AddGround(float y, float x0, float x1, float z0, float z1) {
    // Triangle meshes: rays against them are exact however far they reach.
    auto* ground = ctx.Create("Ground");
    ground->layer = Layers::Ground;
    auto mesh = std::make_shared<Mesh>();
    mesh->SetVertices({{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}});
    // Two triangles share the diagonal from corner 0 to corner 2. Their winding makes the normals
    // point up as long as x0 < x1 and z0 < z1.
    mesh->SetTriangles({0, 1, 2, 0, 2, 3});
    mesh->RecalculateBounds();
    ground->AddComponent<MeshCollider>()->sharedMesh = mesh;
}

TVX_CarController* DrivingWorldTest::SpawnCar(Vector3 position, float yawDegrees) {
    std::vector<CarModel> cars;
    std::string error;
    // An unreadable catalogue and an empty one both end in a recorded failure and a null car, so
    // callers must check the result.
    if (!LoadCarCatalogue(DW_SOURCE_DIR "/content/cars.json", cars, error) || cars.empty()) {
        ADD_FAILURE() << error;
        return nullptr;
    }
    GameObject* car = BuildCar(cars.front());
    car->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yawDegrees, 0));
    ctx.Seconds(1.0f);
    return car->GetComponent<TVX_CarController>();
}

TVX_CarController* DrivingWorldTest::DriveCar(Vector3 position, float yawDegrees) {
    TVX_CarController* car = SpawnCar(position, yawDegrees);
    if (!car) return nullptr;
    car->SetCarForDrive();
    gameplay->activePlayerVehicle = car;
    ctx.Frames(1);
    return car;
}

void DrivingWorldTest::Run(float seconds, const std::function<bool()>& each) {
    // Adding a half rounds to the nearest frame: 3.6 s gives 216 frames, where plain truncation
    // could lose one to float error.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (each && !each()) return;
        ctx.Frames(1);
    }
}

VehicleController& DrivingWorldTest::Vc(TVX_CarController* car) { return *car->controller.get(); }

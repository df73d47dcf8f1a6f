/*
 * Lays the floor, spawns settled cars and steps the engine for driving tests. SetUp must have laid
 * the ground before SpawnCar, whose car settles on it, and Run is the frame loop that DriveUpTo
 * uses to watch the speed.
 */
#include "tests/vehicle/VehicleWorld.h"

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/physics/Collider.h"
#include "platform/vehicle/VehicleController.h"

void VehicleWorldTest::SetUp() {
    // A triangle-mesh floor: rays against it are exact however far it reaches.
    auto* ground = ctx.Create("Ground");
    ground->layer = Layers::Ground;
    auto floor = std::make_shared<Mesh>();
    const float h = 3000;
    floor->SetVertices({{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}});
    // This winding faces up: the first triangle's edges (0, 0, 2h) and (2h, 0, 2h) have a cross
    // product along +y.
    floor->SetTriangles({0, 1, 2, 0, 2, 3});
    floor->RecalculateBounds();
    ground->AddComponent<MeshCollider>()->sharedMesh = floor;
}

CarModel VehicleWorldTest::ShippedCar() {
    std::vector<CarModel> cars;
    std::string error;
    if (!LoadCarCatalogue(DW_SOURCE_DIR "/content/cars.json", cars, error)) {
        // ADD_FAILURE does not stop the test, so a default car still has to be returned.
        ADD_FAILURE() << error;
        return CarModel{};
    }
    return cars.front();
}

VehicleController* VehicleWorldTest::SpawnCar(Vector3 position, const CarModel& model, float yawDegrees) {
    GameObject* car = BuildCar(model);
    car->transform()->SetPositionAndRotation(position, Quaternion::Euler(0, yawDegrees, 0));
    // Let the suspension settle before anyone drives.
    ctx.Seconds(1.0f);
    return car->GetComponent<VehicleController>();
}

void VehicleWorldTest::Run(float seconds, const std::function<bool()>& each) {
    // Adding 0.5 rounds to the nearest frame: 0.51 s is 30.6, so 31 frames.
    const int frames = static_cast<int>(seconds * 60.0f + 0.5f);
    for (int i = 0; i < frames; ++i) {
        if (each && !each()) return;
        ctx.Frames(1);
    }
}

bool VehicleWorldTest::DriveUpTo(VehicleController* car, float kmh, float limit) {
    bool reached = false;
    car->gasInput = 1;
    Run(limit, [&] {
        // Sampled before each frame, so a speed first reached in the last frame counts as a miss.
        reached = car->speed >= kmh;
        return !reached;
    });
    car->gasInput = 0;
    return reached;
}

float VehicleWorldTest::Heading(const VehicleController* car) { return car->transform()->eulerAngles().y; }

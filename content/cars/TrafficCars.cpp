/*
 * Builds the traffic car templates from a small table of sizes and colours. RegisterTrafficCars
 * hands the resource registry one builder for each table row, and TrafficCarPaths lists the same
 * paths from the same table, so a new row shows up in both. When a builder runs, BuildTrafficCar
 * makes a frozen body with one box collider, a painted shell, four wheels and the component that
 * drives it, with offsets worked out from the row's size and the shared ground clearance.
 */
#include "content/cars/TrafficCars.h"

#include <memory>

#include "ai/TrafficCarComponents.h"
#include "content/cars/CarMeshes.h"
#include "content/scenes/World.h"
#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Material.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficWheel.h"

namespace {
struct TrafficModel {
    const char* name;
    Vector3 size;  // width, height, length
    float wheelRadius;
    Color color;
};
constexpr TrafficModel kModels[] = {
    {"Saloon", {1.8f, 1.4f, 4.4f}, 0.33f, {0.2f, 0.35f, 0.7f}},
    {"Hatch", {1.7f, 1.45f, 3.8f}, 0.31f, {0.85f, 0.75f, 0.2f}},
    {"Van", {2.0f, 2.1f, 5.0f}, 0.36f, {0.9f, 0.9f, 0.88f}},
    {"Pickup", {1.9f, 1.6f, 5.2f}, 0.38f, {0.35f, 0.55f, 0.3f}},
};
// The body sits this far above the road; the collider reaches down to just over it.
constexpr float kClearance = 0.18f;
constexpr float kColliderBottom = 0.06f;

GameObject* BuildTrafficCar(const TrafficModel& m) {
    BuildScope scope;
    auto* car = GameObject::Create(std::string("Traffic") + m.name);
    auto* rb = car->AddComponent<Rigidbody>();
    rb->mass = 1300;
    // The traffic moves it; nothing pushes it while it does.
    rb->constraints = RigidbodyConstraints::FreezeAll;
    auto* box = car->AddComponent<BoxCollider>();
    const float top = kClearance + m.size.y;
    // The box runs from just over the road to the roof. A Saloon 1.4 high has its top at 0.18 +
    // 1.4 = 1.58, so the box is 1.52 high with its centre at 0.82.
    box->center = Vector3(0, (kColliderBottom + top) * 0.5f, 0);
    box->size = Vector3(m.size.x, top - kColliderBottom, m.size.z);

    auto* body = GameObject::Create("Body", car->transform());
    body->transform()->SetLocalPosition(Vector3(0, kClearance, 0));
    body->AddComponent<MeshFilter>()->mesh = MakeCarBodyMesh(m.size, 0.25f);
    body->AddComponent<MeshRenderer>()->materials = {std::make_shared<Material>("TrafficPaint", m.color)};

    auto* parts = car->AddComponent<TrafficCarComponents>();
    // One mesh and one rubber material are made per car and shared by its four wheels.
    auto mesh = MakeWheelMesh(m.wheelRadius, 0.22f);
    auto rubber = std::make_shared<Material>("Tyre", Color(0.08f, 0.08f, 0.08f));
    // Wheel centres sit 5 cm inside the body's sides and 32% of the length from the middle, which
    // puts a Saloon's at 0.85 and 1.408.
    const float x = m.size.x * 0.5f - 0.05f, z = m.size.z * 0.32f;
    for (Vector3 at : {Vector3(-x, m.wheelRadius, z), Vector3(x, m.wheelRadius, z),
                       Vector3(-x, m.wheelRadius, -z), Vector3(x, m.wheelRadius, -z)}) {
        auto* wheel = GameObject::Create("Wheel", car->transform());
        wheel->transform()->SetLocalPosition(at);
        wheel->AddComponent<MeshFilter>()->mesh = mesh;
        wheel->AddComponent<MeshRenderer>()->materials = {rubber};
        auto* spin = wheel->AddComponent<TrafficWheel>();
        spin->radius = m.wheelRadius;
        parts->simpleCarWheels.push_back(spin);
    }

    auto* traffic = car->AddComponent<TrafficCar>();
    // Stops for cars (the player's, parked ones, other traffic), the walker and loose crates.
    traffic->obstacleMask = LayerMask::Bit(Layers::PlayerCar) | LayerMask::Bit(Layers::PlayerCharacter) |
                            LayerMask::Bit(Layers::PlayerDummy) | LayerMask::Bit(Layers::Traffic) |
                            LayerMask::Bit(Layers::AiCar) | LayerMask::Bit(Layers::LooseProps);
    traffic->frontOffset = m.size.z * 0.5f;
    traffic->senseHeight = kClearance + 0.6f;
    // This comes last because the body and wheels have to be in the tree already to get the layer.
    content::SetLayerRecursively(car, Layers::Traffic);
    return car;
}
}  // namespace

std::vector<std::string> TrafficCarPaths() {
    std::vector<std::string> paths;
    for (const TrafficModel& m : kModels) paths.push_back(std::string("TrafficCars/") + m.name);
    return paths;
}

void RegisterTrafficCars() {
    for (const TrafficModel& m : kModels)
        Resources::Register(std::string("TrafficCars/") + m.name, [m] { return BuildTrafficCar(m); });
}

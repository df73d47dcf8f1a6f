// The arena's opponents on their loop round the ramps, and the fans turning
// on top of its walls.
#include <cmath>
#include <string>

#include "ai/AiCarStats.h"
#include "ai/AiCarsManager.h"
#include "ai/MovementAnim.h"
#include "ai/TVX_AiCarController.h"
#include "content/scenes/PlayScene.h"
#include "content/scenes/World.h"
#include "content/scenes/WorldLife.h"
#include "core/LayerTable.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "level/LevelManager.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/services/Settings.h"
#include "platform/vehicle/VehicleAIController.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/WaypointsContainer.h"

namespace content {
namespace {
// The loop: a circle just round the ramps (they reach out to 52 m), inside
// the spawn circle (60 m) and the square a player laps (65 m from the middle
// at its closest): the opponents on it keep to themselves until one breaks
// off to chase. Sixteen waypoints, driven clockwise from above.
constexpr float kLoopRadius = 55;
constexpr int kLoopPoints = 16;
// Catalogue cars of the eight opponents (0-based): a mix of sizes, no trucks or tanks.
constexpr int kOpponents[] = {1, 2, 3, 4, 5, 6, 10, 11};
constexpr float kCruise = 55;  // km/h on the loop

Vector3 OnLoop(float degrees) {
    const float r = degrees * Mathf::Deg2Rad;
    return Vector3(kLoopRadius * std::sin(r), 0, kLoopRadius * std::cos(r));
}

GameObject* MakeOpponent(int carIndex, int slot, Transform* parent, WaypointsContainer* route) {
    const Template* t = Resources::Load("PlayerCars/Car" + std::to_string(carIndex + 1));
    if (!t) return nullptr;
    // On the odd waypoints, half way between two spawn points (those are at every 45 degrees).
    const int waypoint = 2 * slot + 1;
    const float degrees = 360.0f * static_cast<float>(waypoint) / kLoopPoints;
    GameObject* car =
        Instantiate(t, OnLoop(degrees) + Vector3(0, 0.3f, 0), Quaternion::Euler(0, degrees + 90, 0), parent);
    car->name = "AiCar" + std::to_string(slot + 1);
    car->tag = Tags::Enemy;
    SetLayerRecursively(car, Layers::AiCar);
    // The player's parts, driven by the AI through its pedals: the game's
    // controller runs (flip recovery), the body dents but reports no health.
    auto* tvx = car->GetComponent<TVX_CarController>();
    if (tvx) tvx->enabled = true;
    if (auto* damage = car->GetComponent<TVX_Damage>()) {
        damage->IsAi = true;
        damage->enabled = true;
        // Their dents land in one step: eight cars easing dents in every frame
        // would cost more than seeing them ease from across the arena is worth.
        damage->deformationMode = DeformationMode::Fast;
        // Their panels ride rigidly on the body until they come loose: solved,
        // eight cars' panel joints cost more than the rest of the arena.
        for (auto& ref : damage->parts)
            if (TVX_DetachablePart* part = ref.get()) {
                if (ConfigurableJoint* j = part->Joint()) j->weldWhileLocked = true;
                part->jointProperties.weldWhileLocked = true;
            }
    }
    auto* driver = car->AddComponent<VehicleAIController>();
    driver->car = car->GetComponent<VehicleController>();
    driver->waypointsContainer = route;
    driver->currentWaypoint = (waypoint + 1) % kLoopPoints;
    driver->targetSpeed = kCruise;
    auto* game = car->AddComponent<TVX_AiCarController>();
    game->controller = driver;
    car->AddComponent<AiCarStats>()->car = tvx;
    // Switched on when the player's car is handed over.
    car->SetActive(false);
    return car;
}

// A three-bladed fan on a wall, facing into the arena; only seen, never hit.
void MakeFan(Transform* parent, Vector3 at, float yaw, int index) {
    auto* mount = GameObject::Create("Fan" + std::to_string(index), parent);
    mount->transform()->SetPositionAndRotation(at, Quaternion::Euler(0, yaw, 0));
    Transform* m = mount->transform();
    MakeDecor("FanHousing", m, Vector3(0, 0, 0.3f), Vector3(1.2f, 1.2f, 0.6f), Color(0.3f, 0.3f, 0.33f));
    auto* rotor = GameObject::Create("Rotor", m);
    rotor->transform()->SetLocalPosition(Vector3(0, 0, -0.1f));
    for (int b = 0; b < 3; ++b)
        MakeDecor("Blade", rotor->transform(), Quaternion::Euler(0, 0, 120.0f * b) * Vector3(0, 1.3f, 0),
                  Vector3(0.5f, 2.4f, 0.08f), Color(0.85f, 0.8f, 0.2f), Quaternion::Euler(0, 0, 120.0f * b));
    rotor->AddComponent<MovementAnim>();
}
}  // namespace

bool WorldPopulated() { return Settings::GetBool("world.populated", true); }

void BuildArenaLife(PlayScene& s, Transform* arena) {
    for (int i = 0; i < 4; ++i) {
        const float yaw = 90.0f * static_cast<float>(i);
        // On the wall tops, turned to face the middle.
        MakeFan(arena, Quaternion::Euler(0, yaw, 0) * Vector3(30, 5.2f, 89), yaw + 180, i);
    }
    if (!WorldPopulated()) return;
    auto* routeGo = GameObject::Create("AiPaths", arena);
    auto* route = routeGo->AddComponent<WaypointsContainer>();
    for (int k = 0; k < kLoopPoints; ++k)
        MakePoint("Waypoint" + std::to_string(k), routeGo->transform(),
                  OnLoop(360.0f * static_cast<float>(k) / kLoopPoints));

    auto* managerGo = GameObject::Create("AiCarsManager", arena);
    auto* manager = managerGo->AddComponent<AiCarsManager>();
    manager->StartAi = true;
    manager->AiPaths = route;
    auto* cars = GameObject::Create("AiCars", arena);
    int slot = 0;
    for (int index : kOpponents) {
        if (GameObject* car = MakeOpponent(index, slot, cars->transform(), route))
            manager->AiCars.push_back(car->GetComponent<TVX_AiCarController>());
        ++slot;
    }
    s.levelManager->AiCarManager = manager;
}
}  // namespace content

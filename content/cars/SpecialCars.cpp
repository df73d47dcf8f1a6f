#include "content/cars/SpecialCars.h"

#include <algorithm>
#include <memory>

#include "camera/CustomCameraAngle.h"
#include "content/cars/CarBuilder.h"
#include "content/cars/CarPanels.h"
#include "content/cars/Paintwork.h"
#include "core/LayerTable.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_Damage.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/CarParticleTrail.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "driving/TrailRender.h"
#include "driving/TyreMarks.h"
#include "level/TriggerCheck.h"
#include "menu/WornPaint.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Light.h"
#include "platform/LineRenderer.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/Resources.h"
#include "platform/minimap/MinimapMarker.h"
#include "platform/vehicle/VehicleController.h"

namespace {
std::vector<CarModel>& Catalogue() {
    static std::vector<CarModel> cars;
    return cars;
}

// The game's parts: added only where the car builder has not put them already.
void AddGameParts(GameObject* car, int index) {
    BuildScope scope;
    auto* tvx = car->GetComponent<TVX_CarController>();
    if (!tvx) tvx = car->AddComponent<TVX_CarController>();
    tvx->controller = car->GetComponent<VehicleController>();

    auto* shadow = car->GetComponent<CarShadow>();
    if (!shadow) {
        shadow = car->AddComponent<CarShadow>();
        // Switched on by the gameplay manager when the car is driven.
        shadow->enabled = false;
    }
    shadow->carindex = index + 1;
    shadow->thisTransform = car->transform();
    shadow->_layerMask = LayerMask::Bit(Layers::Ground) | LayerMask::Bit(Layers::Road);
    tvx->ThisCarShaddow = shadow;
    // Its arrow on the maps, pointing the way it faces.
    if (!car->GetComponentInChildren<MinimapMarker>(true)) {
        auto* marker = car->AddComponent<MinimapMarker>();
        marker->size = Vector3(24, 0, 24);
        marker->order = 4;
    }

    auto* damage = car->GetComponent<TVX_Damage>();
    if (!damage) {
        damage = car->AddComponent<TVX_Damage>();
        // Switched on by the gameplay manager a frame after the car is taken.
        damage->enabled = false;
    }
    tvx->thisCarDamage = damage;
    // The body dents; dents ease in and shade with fresh normals.
    if (damage->meshFilters.empty())
        if (auto* body = car->transform()->Find("Body"))
            if (auto* filter = body->gameObject()->GetComponent<MeshFilter>())
                damage->meshFilters.push_back(filter);
    if (damage->lights.empty())
        for (auto* light : car->GetComponentsInChildren<Light>(true)) damage->lights.push_back(light);
    if (damage->saveName.empty()) damage->saveName = car->name;
    damage->deformationMode = DeformationMode::Accurate;
    damage->recalculateNormals = true;

    // Ends a level when the car crashes into its end obstacle.
    if (!car->GetComponent<TriggerCheck>()) car->AddComponent<TriggerCheck>();

    if (!tvx->CarDamageController_.get()) {
        auto* health = GameObject::Create("CarDamageController", car->transform());
        health->layer = car->layer;
        tvx->CarDamageControllerSC = health->AddComponent<CarDamageController>();
        tvx->CarDamageController_ = health;
        // Activated when the car is driven in a level.
        health->SetActive(false);
    }
}

// The car's own camera distances: bigger cars are seen from further back and
// higher, so the whole body stays in view. The arena keeps its own values.
void AddCameraAngle(GameObject* car, const CarModel& model) {
    auto* angle = car->GetComponent<CustomCameraAngle>();
    if (!angle) angle = car->AddComponent<CustomCameraAngle>();
    const float k = std::clamp(std::max(model.bodySize.z / 4.4f, model.bodySize.y / 1.4f), 1.0f, 1.6f);
    angle->cameraDistance = 9 * k;
    angle->cameraHeight = 3 * k;
    angle->TvxCamDistance = 6 * k;
    angle->TvxCamHeight = 2.5f * k;
    // Career levels set the chase camera for the car when it is driven.
    angle->AdjustInCareerMode = true;
    if (auto* tvx = car->GetComponent<TVX_CarController>()) tvx->thisCarCustomCarAngle = angle;
}

// Tyre smoke left on the road behind a fast car, and a short streak
// behind each rear wheel while it slides.
void AddTrails(GameObject* car, const CarModel& model) {
    if (car->transform()->Find("Trail")) return;
    auto* trail = GameObject::Create("Trail", car->transform());
    trail->layer = car->layer;
    trail->transform()->SetLocalPosition(Vector3(0, 0.15f, -model.bodySize.z * 0.5f));
    auto* particle = GameObject::Create("TrailParticle", trail->transform());
    particle->layer = car->layer;
    auto* smoke = particle->AddComponent<ParticleSystem>();
    smoke->simulationSpace = ParticleSystemSimulationSpace::World;
    smoke->startLifetime = 1.2f;
    smoke->startSpeed = 0.6f;
    smoke->startSize = 0.8f;
    smoke->emissionRate = 40;
    smoke->coneAngle = 35;
    smoke->startColor =
        MinMaxGradient::TwoColors(Color(0.55f, 0.55f, 0.55f, 0.6f), Color(0.8f, 0.8f, 0.8f, 0.4f));
    // The template stays off; the trail makes its pool from it.
    particle->SetActive(false);
    auto* drops = trail->AddComponent<CarParticleTrail>();
    drops->particlePrefab = particle;
    drops->_parent = trail->transform();

    // A streak behind each rear wheel.
    for (float side : {-0.5f, 0.5f}) {
        auto* wheel = GameObject::Create(side < 0 ? "StreakLeft" : "StreakRight", trail->transform());
        wheel->layer = car->layer;
        wheel->transform()->SetLocalPosition(Vector3(side * model.track, -0.1f, 0.4f));
        auto* streak = wheel->AddComponent<TrailRenderer>();
        streak->time = 0.6f;
        streak->startWidth = 0.3f;
        streak->endWidth = 0.05f;
        streak->startColor = Color(0.85f, 0.85f, 0.85f, 0.55f);
        streak->endColor = Color(0.85f, 0.85f, 0.85f, 0);
        streak->materials = {std::make_shared<Material>("TrailStreak")};
        auto* tiling = wheel->AddComponent<TrailRender>();
        tiling->tr = streak;
        tiling->x = 4;
        tiling->y = 1;
    }
    trail->AddComponent<TyreMarks>();
}
}  // namespace

GameObject* BuildGameCar(const CarModel& model, int index) {
    BuildScope scope;
    GameObject* car = BuildCar(model);
    std::vector<TVX_DetachablePart*> panels = AddCarPanels(car, model);
    AddGameParts(car, index);
    AddCameraAngle(car, model);
    AddTrails(car, model);
    // The paint from the garage, when this is the car it was put on.
    if (!car->GetComponent<WornPaint>())
        if (auto* body = car->transform()->Find("Body"))
            if (auto* renderer = body->gameObject()->GetComponent<MeshRenderer>())
                AddWornPaint(car, index, renderer, model.color);
    if (auto* damage = car->GetComponent<TVX_Damage>(); damage && damage->parts.empty())
        for (auto* p : panels) damage->parts.push_back(p);
    if (auto* health = car->GetComponentInChildren<CarDamageController>(true))
        AddCarHealthParts(car, *health, model);
    return car;
}

CarModel SmallSubstitute(const CarModel& model) {
    CarModel s = model;
    constexpr float k = 0.7f;
    s.id = model.id + "Small";
    s.name = model.name + " Junior";
    s.mass = model.mass * k * k * k;
    s.engineTorque = model.engineTorque * k * k;
    s.wheelbase *= k;
    s.track *= k;
    s.wheelRadius = std::max(0.2f, model.wheelRadius * k);
    s.wheelWidth *= k;
    s.bodySize = model.bodySize * k;
    return s;
}

std::vector<CarModel> RegisterGameCars() {
    Catalogue().clear();
    std::string path = FindCarCatalogue();
    if (path.empty()) {
        Debug::LogError("no car catalogue (cars.json) in the content folder or beside the game; no cars");
        return {};
    }
    std::vector<CarModel> cars;
    std::string error;
    if (!LoadCarCatalogue(path, cars, error)) {
        Debug::LogError(error + "; no cars");
        return {};
    }
    for (size_t i = 0; i < cars.size(); ++i) {
        const CarModel model = cars[i];
        const int index = static_cast<int>(i);
        Resources::Register("PlayerCars/" + model.id, [model, index] { return BuildGameCar(model, index); });
    }
    // The substitutes keep their big brother's car number: they stand in for it.
    const struct {
        int index;
        const char* path;
    } small[] = {{kMonsterTruckIndex, kMonsterTruckSmallPath}, {kTankIndex, kTankSmallPath}};
    for (const auto& s : small) {
        if (s.index >= static_cast<int>(cars.size())) {
            Debug::LogError("the car catalogue has no car " + std::to_string(s.index) + " for " + s.path);
            continue;
        }
        const CarModel model = SmallSubstitute(cars[static_cast<size_t>(s.index)]);
        const int index = s.index;
        Resources::Register(s.path, [model, index] { return BuildGameCar(model, index); });
    }
    Catalogue() = cars;
    return cars;
}

const std::vector<CarModel>& GameCars() { return Catalogue(); }

#include "content/cars/SpecialCars.h"

#include "content/cars/CarBuilder.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_Damage.h"
#include "driving/CarShadow.h"
#include "driving/TVX_CarController.h"
#include "level/TriggerCheck.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Resources.h"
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
    tvx->ThisCarShaddow = shadow;

    auto* damage = car->GetComponent<TVX_Damage>();
    if (!damage) {
        damage = car->AddComponent<TVX_Damage>();
        // Switched on by the gameplay manager a frame after the car is taken.
        damage->enabled = false;
    }
    tvx->thisCarDamage = damage;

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
}  // namespace

GameObject* BuildGameCar(const CarModel& model, int index) {
    BuildScope scope;
    GameObject* car = BuildCar(model);
    AddGameParts(car, index);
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

#pragma once
// Car templates from catalogue figures: a dented-able body mesh, colliders, a
// rigid body, four wheels and the vehicle controller, wired as an editor would.
#include <string>
#include <vector>

#include "content/cars/CarCatalogue.h"

class GameObject;

// Builds one car in the current scene, its origin on the ground under the
// middle of the car, facing +Z.
GameObject* BuildCar(const CarModel& model);

// Registers "PlayerCars/<id>" for every car.
void RegisterCarTemplates(const std::vector<CarModel>& cars);

// Reads the game's catalogue (FindCarCatalogue) and registers its cars; a
// missing or bad file is one error line and no cars.
void RegisterCars();

// Layout figures the builder derives, for tests and the proving ground.
struct CarLayout {
    float groundClearance;  // bottom of the body above the ground at rest
    float mountHeight;      // wheel-collider origin above the ground
    float suspensionDistance;
};
CarLayout LayoutOf(const CarModel& model);

#pragma once
// The game's car templates: each catalogue car with the game's parts beside
// the package controller (game controller, shadow with its car number,
// deformation, health), and the small substitutes that demolition levels use
// for the monster truck and the tank.
#include <vector>

#include "content/cars/CarCatalogue.h"

class GameObject;

constexpr int kMonsterTruckIndex = 8;  // "PlayerCars/Car9"
constexpr int kTankIndex = 19;         // "PlayerCars/Car20"
constexpr const char* kMonsterTruckSmallPath = "PlayerCars/MonsterTruckSmall";
constexpr const char* kTankSmallPath = "PlayerCars/TankSmall";

// Builds car `index` (0-based) of the catalogue with the game's parts.
GameObject* BuildGameCar(const CarModel& model, int index);
// A smaller, lighter copy of a car's figures.
CarModel SmallSubstitute(const CarModel& model);
// Registers "PlayerCars/Car1".. and the two substitutes; returns the catalogue
// (empty, with one error line, when the file is missing or bad).
std::vector<CarModel> RegisterGameCars();
// The catalogue as last registered.
const std::vector<CarModel>& GameCars();

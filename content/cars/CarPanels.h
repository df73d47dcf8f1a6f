#pragma once
// The breakable dress of a catalogue car: body panels on configurable joints
// (hood, trunk, doors, bumpers), the wreck shown when it blows up, and the
// particle effects its health controller switches (smoke, explosion, nitro
// flame, wind).
#include <vector>

#include "content/cars/CarCatalogue.h"

class CarDamageController;
class GameObject;
class TVX_DetachablePart;

// Adds the panels to a car built by BuildCar; returns them, hood first.
std::vector<TVX_DetachablePart*> AddCarPanels(GameObject* car, const CarModel& model);

// The wreck (hidden, listed in the controller with the intact pieces it
// replaces) and the effect objects, under the controller's object.
void AddCarHealthParts(GameObject* car, CarDamageController& health, const CarModel& model);

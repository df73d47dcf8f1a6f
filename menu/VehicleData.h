#pragma once
// A vehicle's data asset: its index, kind and the two objects that stand for it.
#include "platform/Object.h"

class GameObject;

enum class VehicleType { Car = 0, Bike = 1, QuadBike = 2 };

class VehicleData {
public:
    int VehicleIndex = 0;
    // Qualified: the field shares the enumeration's name.
    ::VehicleType VehicleType = ::VehicleType::Car;
    Ref<GameObject> PlayerVehicle;
    Ref<GameObject> ShowVehicle;
};

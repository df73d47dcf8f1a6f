#pragma once
// Switches a set of buildings on or off.
#include <vector>

#include "platform/Component.h"

class GameObject;

class ObjectManager : public Behaviour {
public:
    std::vector<Ref<GameObject>> ParkingFine1Building;

    void ManageBuildings(const std::vector<Ref<GameObject>>& buildings, bool Bool);
};

#pragma once
// An ordered list of waypoints for AI cars: the listed transforms, or, when
// the list is empty, this object's children in order.
#include <vector>

#include "platform/Component.h"

class Transform;

class WaypointsContainer : public Behaviour {
public:
    std::vector<Ref<Transform>> waypoints;
    // The live waypoints, in order (destroyed ones left out).
    std::vector<Transform*> GetWaypoints() const;
};

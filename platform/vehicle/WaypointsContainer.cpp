/*
 * Builds the route anew on each call; a list holding only destroyed entries yields an empty route
 * and does not fall back to the children.
 */
#include "platform/vehicle/WaypointsContainer.h"

#include "platform/GameObject.h"

std::vector<Transform*> WaypointsContainer::GetWaypoints() const {
    std::vector<Transform*> out;
    if (!waypoints.empty()) {
        for (auto& w : waypoints)
            if (auto* t = w.get()) out.push_back(t);
        return out;
    }
    for (auto* child : transform()->children())
        if (!child->gameObject()->destroyPending()) out.push_back(child);
    return out;
}

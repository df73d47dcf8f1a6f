/*
 * Turns the three ways of giving a route into one list of world positions. Points reads the
 * children as they stand at the call, Resolve picks the source, and MoverRoute rejects routes too
 * short to travel.
 */
#include "platform/movers/WaypointPath.h"

#include "platform/Log.h"
#include "platform/Transform.h"

std::vector<Transform*> WaypointPath::Waypoints() const {
    Transform* t = transform();
    return t ? t->children() : std::vector<Transform*>{};
}

std::vector<Vector3> WaypointPath::Points() const {
    std::vector<Vector3> out;
    for (Transform* w : Waypoints()) out.push_back(w->position());
    return out;
}

std::vector<Vector3> WaypointPath::Resolve(const Ref<WaypointPath>& path,
                                           const std::vector<Ref<Transform>>& waypoints,
                                           const std::vector<Vector3>& points) {
    // A live path wins even without children: its empty list is returned and the other sources are
    // not tried.
    if (auto* p = path.get()) return p->Points();
    if (!waypoints.empty()) {
        std::vector<Vector3> out;
        // A destroyed waypoint drops out of the route.
        for (auto& w : waypoints)
            if (auto* t = w.get()) out.push_back(t->position());
        return out;
    }
    return points;
}

std::vector<Vector3> MoverRoute(const Ref<WaypointPath>& path, const std::vector<Ref<Transform>>& waypoints,
                                const std::vector<Vector3>& points) {
    std::vector<Vector3> route = WaypointPath::Resolve(path, waypoints, points);
    if (route.empty()) {
        Debug::LogWarning("No waypoints assigned.");
        return route;
    }
    if (route.size() < 2) {
        Debug::LogWarning("Not enough waypoints to create a path.");
        // One point becomes an empty route, so callers need test only for empty.
        return {};
    }
    return route;
}

#pragma once
// A path laid out in a scene: its child transforms, in order, are the waypoints.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Transform;

class WaypointPath : public Behaviour {
public:
    bool closed = false;

    std::vector<Transform*> Waypoints() const;
    // The waypoints' world positions now.
    std::vector<Vector3> Points() const;

    // A mover's route: the path if set, else the listed transforms, else the points.
    static std::vector<Vector3> Resolve(const Ref<WaypointPath>& path,
                                        const std::vector<Ref<Transform>>& waypoints,
                                        const std::vector<Vector3>& points);
};

// The route a mover sets off on: Resolve's, or empty (with a warning that says
// why) when it holds fewer than two points.
std::vector<Vector3> MoverRoute(const Ref<WaypointPath>& path, const std::vector<Ref<Transform>>& waypoints,
                                const std::vector<Vector3>& points);

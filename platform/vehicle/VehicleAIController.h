#pragma once
// Drives a car by writing its controller's inputs: along a list of waypoints
// or after a chase target. Slows for corners and backs out when stuck.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Transform;
class VehicleController;
class WaypointsContainer;

enum class AIMode { FollowWaypoints = 0, ChaseTarget = 1 };

class VehicleAIController : public Behaviour {
public:
    AIMode mode = AIMode::FollowWaypoints;
    Ref<Transform> chaseTarget;
    // Waypoints in order; when empty, those of waypointsContainer.
    std::vector<Ref<Transform>> waypoints;
    Ref<WaypointsContainer> waypointsContainer;
    // A waypoint counts as reached this close (metres).
    float reachDistance = 6;
    bool loopWaypoints = true;
    int currentWaypoint = 0;
    // Cruising speed (km/h); corners bring it down to cornerSpeedFactor of it.
    float targetSpeed = 70;
    float cornerSpeedFactor = 0.4f;
    // The car steered; this object's controller unless set.
    Ref<VehicleController> car;
    // Backs out after this long without moving while trying to.
    float stuckTime = 2;
    float reverseTime = 1.5f;

    // Where the car is heading now; false when it has nowhere to go.
    bool CurrentTarget(Vector3& point);

    void Awake() override;
    void Update() override;
    void OnDisable() override;

private:
    std::vector<Transform*> Waypoints() const;
    float stuckTimer_ = 0;
    float reverseTimer_ = 0;
};

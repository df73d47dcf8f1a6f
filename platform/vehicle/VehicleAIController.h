#pragma once
// Drives a car as a player would: it holds pedals (gas, brake, left, right,
// handbrake) whose travel rises and falls at the on-screen pedals' rates, and
// the car's inputs are what those pedals write. It follows a list of waypoints,
// slowing for corners, or goes after a chase target flat out, never braking,
// backing off when it is stuck or has been pressing on its target a while, and
// coming again.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class Rigidbody;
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
    // Following waypoints it brakes once this much over the wanted speed (km/h).
    float brakeMargin = 10;
    // Chasing, it aims where the target will be this many seconds ahead at most.
    float chaseLead = 0.6f;
    // The car steered; this object's controller unless set.
    Ref<VehicleController> car;
    // Backs out after this long without moving while trying to, or after
    // pressing on its chase target this long.
    float stuckTime = 2;
    float pushTime = 1;
    float reverseTime = 1.5f;
    // Pedal travel per second while pressing and while letting go, as the
    // on-screen pedals have it.
    float sensitivity = 6;
    float releaseSensitivity = 10;

    // Where each pedal is now (0..1), and where it is being pushed.
    struct Pedals {
        float gas = 0, brake = 0, left = 0, right = 0, handbrake = 0;
    };
    Pedals pedals;
    Pedals held;
    // Backing off after getting stuck (what the pedals are held for this frame).
    bool reversing() const { return backing_; }

    // Where the car is heading now; false when it has nowhere to go.
    bool CurrentTarget(Vector3& point);

    void Awake() override;
    void Update() override;
    void OnDisable() override;
    void OnCollisionEnter(Collision& collision) override;
    void OnCollisionStay(Collision& collision) override;

private:
    std::vector<Transform*> Waypoints() const;
    // Where to push the pedals this frame.
    Pedals Decide(VehicleController& c, float dt);
    void Press(VehicleController& c, const Pedals& target, float dt);
    // A contact with the chase target: counts towards backing off.
    void Touched(const Collision& collision);
    float stuckTimer_ = 0;
    float reverseTimer_ = 0;
    bool backing_ = false;
    // In touch with the chase target since pushStart_ (game time), last touched
    // sinceTouch_ seconds ago, touched since the last frame.
    bool pushing_ = false;
    float pushStart_ = 0;
    float sinceTouch_ = 0;
    bool touchedTarget_ = false;
};

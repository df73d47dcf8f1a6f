#pragma once
// Moves its object through waypoints in straight lines at a steady speed.
// Starts by itself when enabled (from the next frame, once the fields are set)
// unless told not to; at the end of the path it raises onPathEnd once, then
// destroys itself (the mover, not the object) when asked.
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Math.h"

class Transform;
class WaypointPath;

class WaypointMover : public Behaviour {
public:
    Ref<WaypointPath> path;
    std::vector<Ref<Transform>> waypoints;
    std::vector<Vector3> points;
    float speed = 5;  // metres per second of game time
    bool startOnEnable = true;
    bool loop = false;
    bool destroyAtEnd = false;
    bool lookAtPath = false;
    // Travel from where the object is to the first waypoint; otherwise jump there.
    bool moveToPath = true;
    // Turns with a path of transforms: between two waypoints it takes on their
    // rotations in proportion (a loop's waypoints lean round its middle).
    bool alignToWaypoints = false;
    // A rigid body on the object is carried: put on the path every frame and
    // given the path's velocity, so it flies on from the end at that speed.
    bool carryBody = false;
    // Whose callback onPathEnd carries: once it is destroyed, the end raises nothing.
    Ref<Behaviour> owner;
    EventList<WaypointMover*> onPathEnd;

    void SetPath(WaypointPath* p) { path = p; }
    // Takes the waypoints' positions now and sets off; false (with a warning) without a path.
    bool StartMove();
    // Stops where it is, without the end callback.
    void Stop();
    bool isMoving() const { return moving_; }
    // Index of the waypoint it is heading for.
    int nextWaypoint() const { return next_; }

    void OnEnable() override;
    void Update() override;

private:
    void ReachEnd();
    // Puts the object at `pos`, come from `start` this frame.
    void Place(Vector3 start, Vector3 pos);

    std::vector<Vector3> route_;
    std::vector<Quaternion> routeRot_;  // with alignToWaypoints, one per route point
    Quaternion fromRot_;                // the object's own before the first waypoint
    Vector3 pos_;                       // where it is on the path (a carried body also falls between)
    int next_ = 0;
    bool moving_ = false;
    bool startPending_ = false;
};

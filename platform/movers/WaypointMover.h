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

    std::vector<Vector3> route_;
    int next_ = 0;
    bool moving_ = false;
    bool startPending_ = false;
};

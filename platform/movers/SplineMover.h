#pragma once
// Moves its object along a Catmull-Rom spline through its points, at a speed
// or in a set time, optionally closed and looping.
#include <vector>

#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Math.h"
#include "platform/tween/Path.h"

class Transform;
class WaypointPath;

class SplineMover : public Behaviour {
public:
    Ref<WaypointPath> path;
    std::vector<Ref<Transform>> waypoints;
    std::vector<Vector3> points;
    float speed = 5;     // metres per second of game time
    float duration = 0;  // above 0: the whole path takes this long, whatever its length
    bool closed = false;
    bool loop = false;
    bool startOnEnable = false;
    bool lookAtPath = true;
    int resolution = 10;
    EventList<> onPathStart;
    // Raised at the end of the path (each lap when looping).
    EventList<> onPathEnd;

    bool StartMove();
    void Stop();
    bool isMoving() const { return moving_; }
    // How far along the path, 0..1.
    float progress() const;
    const Path& spline() const { return spline_; }

    void OnEnable() override;
    void Update() override;

private:
    void Place();

    Path spline_;
    float distance_ = 0;
    bool moving_ = false;
    bool startPending_ = false;
};

/*
 * Builds a spline from the route when a move starts, then advances a distance along it each update
 * and places the object there. Enabling only marks the start as pending; the next update performs
 * it, so fields set in between count. A failed start leaves an earlier move as it was.
 */
#include "platform/movers/SplineMover.h"

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/movers/WaypointPath.h"

void SplineMover::OnEnable() {
    if (startOnEnable) startPending_ = true;
}

bool SplineMover::StartMove() {
    startPending_ = false;
    std::vector<Vector3> route = MoverRoute(path, waypoints, points);
    if (route.empty()) return false;
    bool isClosed = closed || (path.get() && path.get()->closed);
    spline_ = Path(std::move(route), PathType::CatmullRom, isClosed, resolution);
    distance_ = 0;
    moving_ = true;
    Place();
    onPathStart.Invoke();
    return true;
}

void SplineMover::Stop() {
    moving_ = false;
    startPending_ = false;
}

float SplineMover::progress() const {
    float len = spline_.length();
    return len > 0 ? Mathf::Clamp01(distance_ / len) : 0.0f;
}

void SplineMover::Place() {
    Transform* t = transform();
    Vector3 p = spline_.PointAtDistance(distance_);
    if (lookAtPath) {
        float len = spline_.length();
        float step = std::max(0.01f, len * 0.001f);
        float ahead = distance_ + step;
        if (ahead > len) ahead = spline_.closed() ? ahead - len : len;
        Vector3 dir = spline_.PointAtDistance(ahead) - p;
        // At an open end the point ahead is the same point, so the direction comes from just
        // behind.
        if (dir.sqrMagnitude() < 1e-10f) dir = p - spline_.PointAtDistance(distance_ - step);
        if (dir.sqrMagnitude() > 1e-10f) t->SetRotation(Quaternion::LookRotation(dir));
    }
    t->SetPosition(p);
}

void SplineMover::Update() {
    if (startPending_) StartMove();
    if (!moving_) return;
    float len = spline_.length();
    // A length of 20 with a duration of 4 moves at 5, whatever speed says.
    float rate = duration > 0 ? len / duration : speed;
    distance_ += rate * Time::deltaTime;
    // Float steps can fall a hair short of the end on the frame that should reach it.
    if (distance_ >= len - 1e-4f) {
        if (loop && len > 0) {
            // The overshoot carries into the next lap: 10.5 on a length of 10 restarts at 0.5. The
            // max covers arriving a hair short.
            distance_ = std::max(0.0f, distance_ - len);
            while (distance_ >= len) distance_ -= len;
            Place();
            onPathEnd.Invoke();
            return;
        }
        distance_ = len;
        moving_ = false;
        Place();
        onPathEnd.Invoke();
        return;
    }
    Place();
}

#include "platform/movers/WaypointMover.h"

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/movers/WaypointPath.h"

void WaypointMover::OnEnable() {
    // Started from the next update: whoever added the mover sets its path first.
    if (startOnEnable) startPending_ = true;
}

bool WaypointMover::StartMove() {
    startPending_ = false;
    std::vector<Vector3> route = MoverRoute(path, waypoints, points);
    if (route.empty()) return false;
    route_ = std::move(route);
    next_ = 0;
    if (!moveToPath) {
        transform()->SetPosition(route_[0]);
        next_ = 1;
    }
    moving_ = true;
    return true;
}

void WaypointMover::Stop() {
    moving_ = false;
    startPending_ = false;
}

void WaypointMover::Update() {
    if (startPending_) StartMove();
    if (!moving_ || route_.empty()) return;
    Transform* t = transform();
    Vector3 start = t->position();
    Vector3 pos = start;
    float budget = speed * Time::deltaTime;
    while (moving_ && budget > 0.0f) {
        Vector3 goal = route_[static_cast<size_t>(next_)];
        float d = Vector3::Distance(pos, goal);
        if (d > budget) {
            pos = pos + (goal - pos) * (budget / d);
            break;
        }
        pos = goal;
        budget -= d;
        if (++next_ >= static_cast<int>(route_.size())) {
            if (!loop) {
                t->SetPosition(pos);
                ReachEnd();
                return;
            }
            next_ = 0;
        }
    }
    t->SetPosition(pos);
    if (lookAtPath && (pos - start).sqrMagnitude() > 1e-10f)
        t->SetRotation(Quaternion::LookRotation(pos - start));
}

void WaypointMover::ReachEnd() {
    moving_ = false;
    Ref<WaypointMover> self(this);
    bool destroy = destroyAtEnd;
    // The owner's listener would call into a destroyed object.
    if (!owner.assigned() || owner.get()) onPathEnd.Invoke(this);
    // A listener may have destroyed the mover already.
    if (destroy && self.get() && !destroyPending()) Object::Destroy(this);
}

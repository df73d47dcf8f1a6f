/*
 * Walks a route of points copied when the move starts, spending a distance budget each update.
 * Update finds the new position, Place puts the object there with its rotation and body velocity,
 * and ReachEnd raises the event and may destroy the mover. While moving, next_ is the point being
 * approached and pos_ the position last placed.
 */
#include "platform/movers/WaypointMover.h"

#include <algorithm>

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/movers/WaypointPath.h"
#include "platform/physics/Rigidbody.h"

void WaypointMover::OnEnable() {
    // Started from the next update: whoever added the mover sets its path first.
    if (startOnEnable) startPending_ = true;
}

bool WaypointMover::StartMove() {
    startPending_ = false;
    std::vector<Vector3> route = MoverRoute(path, waypoints, points);
    if (route.empty()) return false;
    route_ = std::move(route);
    routeRot_.clear();
    if (alignToWaypoints)
        if (auto* p = path.get()) {
            for (Transform* w : p->Waypoints()) routeRot_.push_back(w->rotation());
            // Rotations are looked up by route index, so a list of another length is dropped and
            // Place falls back to lookAtPath.
            if (routeRot_.size() != route_.size()) routeRot_.clear();
        }
    next_ = 0;
    fromRot_ = transform()->rotation();
    pos_ = transform()->position();
    if (!moveToPath) {
        transform()->SetPosition(route_[0]);
        pos_ = route_[0];
        // Already standing on point 0, so head for point 1; MoverRoute guarantees two points.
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
    // A carried body moved on with its velocity since: the path position is ours.
    Vector3 start = carryBody ? pos_ : t->position();
    Vector3 pos = start;
    // Leftover distance carries past a waypoint: a budget of 3 with the next point 1 away spends 1
    // and takes 2 into the following leg.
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
                Place(start, pos);
                ReachEnd();
                return;
            }
            next_ = 0;
        }
    }
    Place(start, pos);
}

void WaypointMover::Place(Vector3 start, Vector3 pos) {
    Transform* t = transform();
    pos_ = pos;
    t->SetPosition(pos);
    if (!routeRot_.empty()) {
        // At the end next_ is one past the last index, so it is clamped to the last leg.
        const size_t to = static_cast<size_t>(std::min(next_, static_cast<int>(route_.size()) - 1));
        const Vector3 from = to == 0 ? start : route_[to - 1];
        const Quaternion a = to == 0 ? fromRot_ : routeRot_[to - 1];
        const float length = Vector3::Distance(from, route_[to]);
        // Share of the leg covered: 6 left of 10 gives 0.4. A leg without length counts as
        // finished.
        const float k = length > 1e-6f ? 1 - Vector3::Distance(pos, route_[to]) / length : 1.0f;
        t->SetRotation(Quaternion::Slerp(a, routeRot_[to], Mathf::Clamp01(k)));
    } else if (lookAtPath && (pos - start).sqrMagnitude() > 1e-10f) {
        t->SetRotation(Quaternion::LookRotation(pos - start));
    }
    if (!carryBody) return;
    auto* rb = gameObject()->GetComponent<Rigidbody>();
    if (!rb || rb->isKinematic) return;
    // Along the path at its speed; what the body does off the path is not ours to keep.
    const Vector3 step = pos - start;
    rb->SetVelocity(step.sqrMagnitude() > 1e-10f ? step.normalized() * speed : Vector3::zero());
    rb->SetAngularVelocity(Vector3::zero());
}

void WaypointMover::ReachEnd() {
    moving_ = false;
    // The handle and the copied flag stay readable if a listener destroys this mover.
    Ref<WaypointMover> self(this);
    bool destroy = destroyAtEnd;
    // The owner's listener would call into a destroyed object.
    if (!owner.assigned() || owner.get()) onPathEnd.Invoke(this);
    // A listener may have destroyed the mover already.
    if (destroy && self.get() && !destroyPending()) Object::Destroy(this);
}

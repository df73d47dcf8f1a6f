/*
 * Steps the object straight at a goal that is read afresh each update, so a moving target is
 * chased until the stopping distance is reached.
 */
#include "platform/movers/NavMover.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void NavMover::OnEnable() {
    if (startOnEnable) moving_ = true;
}

Vector3 NavMover::Goal() const {
    if (auto* t = target.get()) return t->position();
    return destination;
}

float NavMover::remainingDistance() const { return Vector3::Distance(transform()->position(), Goal()); }

void NavMover::Update() {
    if (!moving_) return;
    Transform* t = transform();
    Vector3 pos = t->position();
    Vector3 goal = Goal();
    Vector3 to = goal - pos;
    float d = to.magnitude();
    if (d <= stoppingDistance) {
        // Cleared before the event so that a listener can start the next move.
        moving_ = false;
        onArrived.Invoke();
        return;
    }
    // Capped at the stopping ring: with 1 to go and 0.1 to keep, at most 0.9.
    float step = std::min(speed * Time::deltaTime, d - stoppingDistance);
    if (step <= 0.0f) return;
    t->SetPosition(pos + to * (step / d));
    Vector3 flat(to.x, 0, to.z);
    if (lookAtPath && flat.sqrMagnitude() > 1e-10f) t->SetRotation(Quaternion::LookRotation(flat));
    if (d - step <= stoppingDistance + 1e-5f) {
        moving_ = false;
        onArrived.Invoke();
    }
}

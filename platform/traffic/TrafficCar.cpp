#include "platform/traffic/TrafficCar.h"

#include <algorithm>

#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Physics.h"

void TrafficCar::SetLane(std::shared_ptr<const TrafficLane> lane, int segment, float along) {
    lane_ = std::move(lane);
    reachedEnd_ = false;
    current_ = speed;
    clear_ = lookAhead;
    int segments = lane_ ? lane_->segmentCount() : 0;
    segment_ = segments > 0 ? Mathf::Clamp(segment, 0, segments - 1) : 0;
    along_ = segments > 0 ? Mathf::Clamp(along, 0.0f, lane_->SegmentLength(segment_)) : 0.0f;
    if (segments > 0) Place();
}

void TrafficCar::Disable() {
    aiEnabled = false;
    wheelsEnabled = false;
}

void TrafficCar::Place() {
    Vector3 a = lane_->SegmentStart(segment_);
    Vector3 b = lane_->SegmentEnd(segment_);
    float len = Vector3::Distance(a, b);
    Vector3 p = len > 0 ? Vector3::Lerp(a, b, along_ / len) : a;
    Vector3 dir = b - a;
    if (dir.sqrMagnitude() > 1e-10f)
        transform()->SetPositionAndRotation(p, Quaternion::LookRotation(dir));
    else
        transform()->SetPosition(p);
}

float TrafficCar::SenseAhead() const {
    if (obstacleMask == 0 || lookAhead <= 0) return lookAhead;
    Transform* t = transform();
    const Vector3 fwd = t->forward();
    // The sphere starts inside the car's own body, which it therefore does not
    // see, with its leading edge on the front bumper: the distance it travels
    // is the free road in front of the bumper.
    const Vector3 from = t->position() + t->up() * senseHeight + fwd * (frontOffset - senseRadius);
    RaycastHit hit;
    if (!Physics::SphereCast(from, senseRadius, fwd, &hit, lookAhead, obstacleMask)) return lookAhead;
    return hit.distance;
}

void TrafficCar::Update() {
    if (!aiEnabled || !lane_ || reachedEnd_) return;
    int segments = lane_->segmentCount();
    if (segments == 0) return;
    const float dt = Time::deltaTime;
    if (dt <= 0) return;
    clear_ = SenseAhead();
    // Full speed with the road clear, slowing in proportion as the gap closes, stopped at stopGap.
    const float span = std::max(0.1f, lookAhead - stopGap);
    const float wanted = speed * Mathf::Clamp01((clear_ - stopGap) / span);
    current_ = wanted > current_ ? std::min(wanted, current_ + acceleration * dt)
                                 : std::max(wanted, current_ - braking * dt);
    // Within a hand's breadth of the gap it keeps it stands: no creeping up.
    if (clear_ <= stopGap + 0.1f) {
        current_ = 0;
        return;
    }
    // Never past the gap it keeps to what it has seen.
    const float step = std::min(current_ * dt, clear_ - stopGap);
    if (step <= 0) return;
    odometer_ += step;
    along_ += step;
    // Zero-length segments are skipped; a lane of them all goes nowhere.
    for (int guard = 0; guard <= segments && along_ >= lane_->SegmentLength(segment_); ++guard) {
        along_ -= lane_->SegmentLength(segment_);
        if (segment_ + 1 >= segments) {
            if (!lane_->loop) {
                along_ = lane_->SegmentLength(segment_);
                reachedEnd_ = true;
                break;
            }
            segment_ = 0;
        } else {
            ++segment_;
        }
    }
    Place();
}

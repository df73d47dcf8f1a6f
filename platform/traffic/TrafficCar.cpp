#include "platform/traffic/TrafficCar.h"

#include "platform/Time.h"
#include "platform/Transform.h"

void TrafficCar::SetLane(std::shared_ptr<const TrafficLane> lane, int segment, float along) {
    lane_ = std::move(lane);
    reachedEnd_ = false;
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

void TrafficCar::Update() {
    if (!aiEnabled || !lane_ || reachedEnd_) return;
    int segments = lane_->segmentCount();
    if (segments == 0) return;
    float step = speed * Time::deltaTime;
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

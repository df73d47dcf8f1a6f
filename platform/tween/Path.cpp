/*
 * Measures a path once, when it is built, by summing straight distances between samples of each
 * segment. Lookups by distance then search that table and turn the sample found back into a
 * segment and a curve parameter. Curve lengths are therefore approximate, and a higher resolution
 * brings them closer.
 */
#include "platform/tween/Path.h"

#include <algorithm>

Path::Path(std::vector<Vector3> points, PathType type, bool closed, int resolution)
    : points_(std::move(points)), type_(type), closed_(closed), resolution_(std::max(1, resolution)) {
    // Too few points for a segment: the table stays empty, so length() is 0.
    if (points_.size() < 2) {
        closed_ = false;
        return;
    }
    int segments = segmentCount();
    cumulative_.reserve(static_cast<size_t>(segments * resolution_ + 1));
    cumulative_.push_back(0.0f);
    Vector3 previous = points_.front();
    float sum = 0;
    for (int s = 0; s < segments; ++s) {
        for (int k = 1; k <= resolution_; ++k) {
            // The last sample of a segment is its end point, exactly.
            Vector3 p =
                k == resolution_ ? Control(s + 1) : SegmentPoint(s, static_cast<float>(k) / resolution_);
            sum += Vector3::Distance(previous, p);
            cumulative_.push_back(sum);
            previous = p;
        }
    }
}

int Path::segmentCount() const {
    if (points_.size() < 2) return 0;
    int n = static_cast<int>(points_.size());
    return closed_ ? n : n - 1;
}

// Control points beyond the ends: wrapped on a closed path, mirrored on an
// open one so the curve leaves its end points heading at its neighbours.
Vector3 Path::Control(int index) const {
    int n = static_cast<int>(points_.size());
    // The second modulo step handles negative indices: with 4 points, -1 becomes 3.
    if (closed_) return points_[static_cast<size_t>(((index % n) + n) % n)];
    if (index < 0) return points_[0] * 2.0f - points_[1];
    if (index >= n) return points_[static_cast<size_t>(n - 1)] * 2.0f - points_[static_cast<size_t>(n - 2)];
    return points_[static_cast<size_t>(index)];
}

Vector3 Path::SegmentPoint(int segment, float u) const {
    Vector3 p1 = Control(segment);
    Vector3 p2 = Control(segment + 1);
    if (type_ == PathType::Linear) return Vector3::LerpUnclamped(p1, p2, u);
    Vector3 p0 = Control(segment - 1);
    Vector3 p3 = Control(segment + 2);
    float u2 = u * u;
    float u3 = u2 * u;
    // Uniform Catmull-Rom: passes through p1 at u = 0 and p2 at u = 1.
    return (p1 * 2.0f + (p2 - p0) * u + (p0 * 2.0f - p1 * 5.0f + p2 * 4.0f - p3) * u2 +
            (p1 * 3.0f - p0 - p2 * 3.0f + p3) * u3) *
           0.5f;
}

Vector3 Path::PointAtDistance(float distance) const {
    if (points_.empty()) return Vector3::zero();
    if (points_.size() < 2 || distance <= 0.0f) return points_.front();
    float total = length();
    if (distance >= total) return closed_ ? points_.front() : points_.back();
    // Last sample at or before the distance.
    auto it = std::upper_bound(cumulative_.begin(), cumulative_.end(), distance);
    // upper_bound gives the first sample beyond the distance, so the one before it starts the
    // span. The distance is above 0 here and the table starts at 0, so the subtraction cannot
    // wrap.
    size_t j = static_cast<size_t>(std::distance(cumulative_.begin(), it)) - 1;
    // Keeps j + 1 inside the table.
    j = std::min(j, cumulative_.size() - 2);
    float span = cumulative_[j + 1] - cumulative_[j];
    float local = span > 0.0f ? (distance - cumulative_[j]) / span : 0.0f;
    // With resolution 10, j = 23 and local = 0.5 give segment 2 at u = (3 + 0.5) / 10 = 0.35.
    int segment = static_cast<int>(j) / resolution_;
    float u = (static_cast<float>(static_cast<int>(j) % resolution_) + local) / resolution_;
    return SegmentPoint(segment, u);
}

// Point i sits at sample i * resolution_. On a closed path, an index equal to the point count
// gives the full length, the return to the start. Indices beyond the table also give the full
// length, negative ones 0.
float Path::DistanceOfPoint(int index) const {
    if (cumulative_.empty() || index <= 0) return 0.0f;
    size_t j = static_cast<size_t>(index) * static_cast<size_t>(resolution_);
    return j < cumulative_.size() ? cumulative_[j] : length();
}

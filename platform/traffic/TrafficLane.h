#pragma once
// One lane of road: a polyline driven from its first point to its last (a
// two-way road is two lanes); a looping lane runs on from its last point to its first.
#include <vector>

#include "platform/Math.h"

struct TrafficLane {
    std::vector<Vector3> points;
    bool loop = false;

    int segmentCount() const {
        int n = static_cast<int>(points.size());
        if (n < 2) return 0;
        return loop ? n : n - 1;
    }
    Vector3 SegmentStart(int s) const { return points[static_cast<size_t>(s)]; }
    Vector3 SegmentEnd(int s) const {
        return points[static_cast<size_t>((s + 1) % static_cast<int>(points.size()))];
    }
    float SegmentLength(int s) const { return Vector3::Distance(SegmentStart(s), SegmentEnd(s)); }
    bool operator==(const TrafficLane& o) const { return points == o.points && loop == o.loop; }
};

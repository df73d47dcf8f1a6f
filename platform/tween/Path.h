#pragma once
// A path through control points, straight or Catmull-Rom, walked by distance
// so that movers and path tweens keep a steady speed along it.
#include <vector>

#include "platform/Math.h"

enum class PathType { Linear, CatmullRom };
// How the path is laid in space; only full 3D is used so far.
enum class PathMode { Full3D };

class Path {
public:
    Path() = default;
    // `resolution`: samples per segment for measuring length (at least 1).
    // A closed path runs from the last point back to the first.
    Path(std::vector<Vector3> points, PathType type = PathType::CatmullRom, bool closed = false,
         int resolution = 10);

    const std::vector<Vector3>& points() const { return points_; }
    bool closed() const { return closed_; }
    PathType type() const { return type_; }
    int segmentCount() const;
    float length() const { return cumulative_.empty() ? 0.0f : cumulative_.back(); }
    // Usable for moving along: at least two points.
    bool valid() const { return points_.size() >= 2; }

    // The point at a distance along the path (clamped to the path).
    Vector3 PointAtDistance(float distance) const;
    // The point at a fraction 0..1 of the path's length.
    Vector3 PointAt(float fraction) const { return PointAtDistance(fraction * length()); }
    // Distance along the path at which control point `index` lies.
    float DistanceOfPoint(int index) const;
    // The curve itself: segment `segment` (from point segment to segment + 1) at u in 0..1.
    Vector3 SegmentPoint(int segment, float u) const;

private:
    Vector3 Control(int index) const;

    std::vector<Vector3> points_;
    PathType type_ = PathType::CatmullRom;
    bool closed_ = false;
    int resolution_ = 10;
    std::vector<float> cumulative_;  // length up to each sample, resolution_ samples per segment
};

#pragma once
// Lines and trails drawn as camera-facing ribbons, their width and colour
// running from start to end. The material comes from the Renderer base.
#include <vector>

#include "platform/Math.h"
#include "platform/Rendering.h"

class LineRenderer : public Renderer {
public:
    float startWidth = 1;
    float endWidth = 1;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // Positions are world points; otherwise points in the object's space.
    bool useWorldSpace = true;
    bool loop = false;

    int positionCount() const { return static_cast<int>(positions_.size()); }
    // New points start at the origin; extra ones are dropped.
    void SetPositionCount(int n);
    // An index out of range is a logged skip.
    void SetPosition(int index, Vector3 p);
    Vector3 GetPosition(int index) const;
    // Replaces all points (the count follows).
    void SetPositions(std::vector<Vector3> points) { positions_ = std::move(points); }
    const std::vector<Vector3>& GetPositions() const { return positions_; }
    // Point `index` in world space, for the front end.
    Vector3 WorldPosition(int index) const;

    ~LineRenderer() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::vector<Vector3> positions_;
};

// Leaves a ribbon along the path its object moved, points fading out after
// `time` seconds of game time.
class TrailRenderer : public Renderer {
public:
    float time = 5;  // seconds a point lives
    float startWidth = 1;
    float endWidth = 0;
    Color startColor = Color::white();
    Color endColor = Color::white();
    // A new point is added once the object has moved this far from the last one.
    float minVertexDistance = 0.1f;
    bool emitting = true;

    struct Point {
        Vector3 position;  // world
        double time;       // Time::timeAsDouble when recorded
    };
    // Oldest first.
    const std::vector<Point>& points() const { return points_; }
    int positionCount() const { return static_cast<int>(points_.size()); }
    Vector3 GetPosition(int index) const;
    void Clear() { points_.clear(); }

    ~TrailRenderer() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    std::vector<Point> points_;
};

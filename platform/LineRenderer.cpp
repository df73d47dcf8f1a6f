/*
 * Keeps the points of lines and trails and lists enabled renderers in the Registry. A line's
 * points are set by the caller; a trail records its own in LateUpdate, dropping expired points
 * before it adds the object's position. Both kinds leave the registry on disable and again on
 * destruction, so that no entry outlives its object.
 */
#include "platform/LineRenderer.h"

#include <algorithm>

#include "platform/Registry.h"
#include "platform/SafeIndex.h"
#include "platform/Time.h"
#include "platform/Transform.h"

// A negative count gives an empty line.
void LineRenderer::SetPositionCount(int n) { positions_.resize(static_cast<size_t>(std::max(0, n))); }

void LineRenderer::SetPosition(int index, Vector3 p) {
    if (auto* slot = At(positions_, index, "line renderer position")) *slot = p;
}

Vector3 LineRenderer::GetPosition(int index) const {
    const Vector3* p = At(positions_, index, "line renderer position");
    return p ? *p : Vector3();
}

Vector3 LineRenderer::WorldPosition(int index) const {
    Vector3 p = GetPosition(index);
    Transform* t = transform();
    return useWorldSpace || !t ? p : t->TransformPoint(p);
}

Vector3 TrailRenderer::GetPosition(int index) const {
    const Point* p = At(points_, index, "trail renderer position");
    return p ? p->position : Vector3();
}

LineRenderer::~LineRenderer() { Registry<LineRenderer>::Remove(this); }
void LineRenderer::OnEnable() { Registry<LineRenderer>::Add(this); }
void LineRenderer::OnDisable() { Registry<LineRenderer>::Remove(this); }

TrailRenderer::~TrailRenderer() { Registry<TrailRenderer>::Remove(this); }

void TrailRenderer::OnEnable() {
    // A trail switched back on (or a fresh copy) does not join up with where it was.
    points_.clear();
    Registry<TrailRenderer>::Add(this);
}

void TrailRenderer::OnDisable() { Registry<TrailRenderer>::Remove(this); }

void TrailRenderer::LateUpdate() {
    double now = Time::timeAsDouble;
    // Points are in time order, so the expired ones are a prefix.
    auto firstLive = std::find_if(points_.begin(), points_.end(),
                                  [&](const Point& p) { return now - p.time <= static_cast<double>(time); });
    points_.erase(points_.begin(), firstLive);
    // Checked after the expiry, so a trail that stops emitting still fades out.
    if (!emitting) return;
    Transform* t = transform();
    if (!t) return;
    Vector3 pos = t->position();
    // Distance is measured from the last recorded point, not the last frame: moving straight at
    // 0.04 units a frame with a minimum of 0.1, every third frame adds a point.
    if (points_.empty() || Vector3::Distance(points_.back().position, pos) >= minVertexDistance)
        points_.push_back({pos, now});
}

/*
 * Recomputes the whole curve each frame, so moving a control transform reshapes the line at once.
 */
#include "ai/BezierCurveCar.h"

#include <algorithm>

#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/LineRenderer.h"

namespace {
const StaticReset kStatics([] { BezierCurveCar::instance.reset(); });
}  // namespace

void BezierCurveCar::Awake() {
    instance = this;
    if (!lineRenderer) lineRenderer = GetComponent<LineRenderer>();
}

Vector3 BezierCurveCar::PointAt(float t) const {
    const Vector3 p1 = _Position1.get()->position();
    const Vector3 p2 = _Position2.get()->position();
    const Vector3 p3 = _Position3.get()->position();
    const float u = 1 - t;
    // The weights add up to 1; at t = 0.5 they are 0.25, 0.5 and 0.25, so p2 pulls the curve
    // towards itself.
    return p1 * (u * u) + p2 * (2 * t * u) + p3 * (t * t);
}

void BezierCurveCar::Update() {
    auto* line = lineRenderer.get();
    if (!line || !_Position1.get() || !_Position2.get() || !_Position3.get()) return;
    // A negative count becomes 0, which also keeps the loop from dividing by it.
    const int n = std::max(0, positioncounts);
    line->SetPositionCount(n);
    // t = i / n: the last point stops one step short of the end.
    for (int i = 0; i < n; ++i) line->SetPosition(i, PointAt(static_cast<float>(i) / static_cast<float>(n)));
}

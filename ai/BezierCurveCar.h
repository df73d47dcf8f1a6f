#pragma once
// A guide line drawn as a quadratic Bezier curve through three points.
#include "platform/Component.h"
#include "platform/Math.h"

class LineRenderer;
class Transform;

class BezierCurveCar : public Behaviour {
public:
    // The last one created.
    static inline Ref<BezierCurveCar> instance;
    Ref<Transform> _Position1;
    Ref<Transform> _Position2;
    Ref<Transform> _Position3;
    int positioncounts = 0;
    Ref<LineRenderer> lineRenderer;

    void Awake() override;
    void Update() override;

private:
    // The curve at t (0 at _Position1, 1 at _Position3).
    Vector3 PointAt(float t) const;
};

#pragma once
// A guide line drawn as a quadratic Bezier curve through three points.
#include "platform/Component.h"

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
};

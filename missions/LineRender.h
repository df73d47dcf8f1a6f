#pragma once
// Keeps a two-point line between two transforms.
#include "platform/Component.h"

class LineRenderer;
class Transform;

class LineRender : public Behaviour {
public:
    Ref<Transform> start;
    Ref<Transform> end;
    Ref<LineRenderer> lineRenderer;

    void FixedUpdate() override;
};

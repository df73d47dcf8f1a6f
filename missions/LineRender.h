#pragma once
// Keeps a two-point line between two transforms. The line is drawn while this
// component is enabled, so switching it off hides the line as well.
#include "platform/Component.h"

class LineRenderer;
class Transform;

class LineRender : public Behaviour {
public:
    Ref<Transform> start;
    Ref<Transform> end;
    Ref<LineRenderer> lineRenderer;

    void OnEnable() override;
    void OnDisable() override;
    void FixedUpdate() override;
};

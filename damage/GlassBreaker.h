#pragma once
// A moving body that can break panes, keeping its speed through them (slowed).
#include "platform/Component.h"
#include "platform/Math.h"

class BreakGlass;
struct Collision;

class GlassBreaker : public Behaviour {
public:
    // The body's velocity at the last physics step.
    Vector3 vel;
    // The pane last hit.
    Ref<BreakGlass> g;

    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;
};

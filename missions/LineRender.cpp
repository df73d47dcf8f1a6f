/*
 * Ties the line's visibility to this component's enabled state and moves its two ends on physics
 * steps; with a reference gone, the last points stay.
 */
#include "missions/LineRender.h"

#include "platform/LineRenderer.h"
#include "platform/Transform.h"

void LineRender::OnEnable() {
    if (auto* line = lineRenderer.get()) line->enabled = true;
}

void LineRender::OnDisable() {
    if (auto* line = lineRenderer.get()) line->enabled = false;
}

void LineRender::FixedUpdate() {
    auto* from = start.get();
    auto* to = end.get();
    auto* line = lineRenderer.get();
    if (!from || !to || !line) return;
    line->SetPosition(0, from->position());
    line->SetPosition(1, to->position());
}

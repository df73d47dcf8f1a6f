/*
 * Copies x and y to the trail material's texture scale every frame.
 */
#include "driving/TrailRender.h"

#include "platform/LineRenderer.h"

void TrailRender::Update() {
    auto* trail = tr.get();
    Material* m = trail ? trail->material() : nullptr;
    if (m) m->SetTextureScale("_MainTex", Vector2(x, y));
}

/*
 * Adds each rate times the frame time to a running offset every frame and writes the result to the
 * material of the renderer fetched in Start.
 */
#include "effects/AnimationOffset.h"

#include "platform/GameObject.h"
#include "platform/Rendering.h"
#include "platform/Time.h"

void AnimationOffset::Start() { rend = GetComponent<Renderer>(); }

void AnimationOffset::Update() {
    offsetX += rateX * Time::deltaTime;
    offsetY += rateY * Time::deltaTime;
    if (auto* r = rend.get())
        if (auto* m = r->material()) m->SetTextureOffset("_MainTex", {offsetX, offsetY});
}

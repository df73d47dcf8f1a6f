/*
 * Lowers the x offset each frame and writes it to the material, which Start takes from the mesh
 * renderer unless one is already set.
 */
#include "effects/ScrollUV.h"

#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"

void ScrollUV::Start() {
    if (mat) return;
    if (auto* r = GetComponent<MeshRenderer>(); r && r->material()) mat = r->materials.front();
}

void ScrollUV::Update() {
    offset.x -= speed * Time::deltaTime;
    if (mat) mat->SetTextureOffset("_MainTex", offset);
}

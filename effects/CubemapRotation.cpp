/*
 * On each physics step, writes a matrix that turns by the current rotation value, without moving
 * or scaling, into the renderer's material.
 */
#include "effects/CubemapRotation.h"

#include "platform/GameObject.h"
#include "platform/Rendering.h"

void CubemapRotation::Start() { rend = GetComponent<Renderer>(); }

void CubemapRotation::FixedUpdate() {
    auto* r = rend.get();
    auto* m = r ? r->material() : nullptr;
    if (!m) return;
    m->SetMatrix("_Rotation", Matrix4x4::TRS(Vector3(), Quaternion::Euler(rotation, 0, 0), Vector3(1, 1, 1)));
}

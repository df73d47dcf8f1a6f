/*
 * Builds a world box around the mesh's transformed local bounds, and keeps the renderer registered
 * while enabled; removing it again at destruction does nothing.
 */
#include "platform/MeshRenderer.h"

#include "platform/Registry.h"

#include "platform/GameObject.h"

Bounds MeshRenderer::bounds() const {
    auto* mf = GetComponent<MeshFilter>();
    if (!mf || !mf->mesh) return Bounds(transform()->position(), Vector3());
    const Bounds& local = mf->mesh->bounds();
    Bounds world(transform()->TransformPoint(local.center), Vector3());
    Vector3 e = local.extents;
    for (int i = 0; i < 8; ++i) {
        // Bits 0, 1 and 2 of i choose the signs: i = 5 gives +x, -y, +z.
        Vector3 corner(i & 1 ? e.x : -e.x, i & 2 ? e.y : -e.y, i & 4 ? e.z : -e.z);
        world.Encapsulate(transform()->TransformPoint(local.center + corner));
    }
    return world;
}

MeshRenderer::~MeshRenderer() { Registry<MeshRenderer>::Remove(this); }
void MeshRenderer::OnEnable() { Registry<MeshRenderer>::Add(this); }
void MeshRenderer::OnDisable() { Registry<MeshRenderer>::Remove(this); }

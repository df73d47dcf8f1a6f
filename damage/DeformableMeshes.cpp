/*
 * Fans each damage operation out over an owner's mesh filters, pairing filter i with undamaged
 * entry i, target entry i and kernel i. Capture fills the vertex arrays and primes the kernels;
 * after that, Dent moves targets and Deform or Repair steps the visible vertices. Meshes whose
 * arrays don't fit are passed over, except in PushToward, which has a fallback.
 */
#include "damage/DeformableMeshes.h"

#include "platform/GameObject.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Transform.h"

void DeformableMeshes::Capture(OwnedMeshes m, float radius) {
    m.original.clear();
    for (auto& ref : m.filters) {
        OriginalMeshVerts entry;
        if (auto* mf = ref.get(); mf && mf->mesh) {
            mf->mesh->MarkDynamic();
            entry.meshVerts = mf->mesh->vertices();
        }
        // Pushed even when the mesh is missing, so that entry i still belongs to filter i.
        m.original.push_back(std::move(entry));
    }
    m.damaged = m.original;
    kernels_.assign(m.filters.size(), {});
    for (size_t i = 0; i < m.filters.size(); ++i)
        if (Mesh* mesh = Deformable(m, i)) kernels_[i].Prime(Arrays(m, i, *mesh), radius);
}

// Compares sizes on every call, so a mesh recorded with 500 vertices and now holding 480 gives
// null instead of being indexed out of range.
Mesh* DeformableMeshes::Deformable(OwnedMeshes m, size_t i) {
    if (i >= m.filters.size() || i >= m.damaged.size() || i >= m.original.size()) return nullptr;
    MeshFilter* mf = m.filters[i].get();
    if (!mf || !mf->mesh) return nullptr;
    const size_t n = static_cast<size_t>(mf->mesh->vertexCount());
    if (m.damaged[i].meshVerts.size() != n || m.original[i].meshVerts.size() != n) return nullptr;
    return mf->mesh.get();
}

DeformableMesh& DeformableMeshes::Kernel(size_t i, size_t count) {
    // Growing may move the kernels, so a reference from an earlier call must not be kept; passing
    // the full filter count limits this to one growth per loop.
    if (kernels_.size() < count) kernels_.resize(count);
    return kernels_[i];
}

bool DeformableMeshes::Dent(OwnedMeshes m, const Transform& car, const DeformableMesh::Contact& c,
                            DentPass pass) {
    bool dented = false;
    for (size_t i = 0; i < m.filters.size(); ++i) {
        Mesh* mesh = Deformable(m, i);
        if (!mesh || !m.filters[i].get()->gameObject()->activeInHierarchy()) continue;
        if (Kernel(i, m.filters.size())
                .Dent(Arrays(m, i, *mesh), *m.filters[i].get()->transform(), car, c, pass))
            dented = true;
    }
    return dented;
}

void DeformableMeshes::Deform(OwnedMeshes m, const DeformableMesh::Step& s, DentPass pass) {
    for (size_t i = 0; i < m.filters.size(); ++i)
        if (Mesh* mesh = Deformable(m, i)) Kernel(i, m.filters.size()).Deform(Arrays(m, i, *mesh), s, pass);
}

bool DeformableMeshes::Repair(OwnedMeshes m, const DeformableMesh::Step& s, float done, DentPass pass) {
    // Stays true when no mesh is deformable; one unfinished mesh makes it false, yet the remaining
    // meshes still take their step.
    bool repaired = true;
    for (size_t i = 0; i < m.filters.size(); ++i)
        if (Mesh* mesh = Deformable(m, i))
            if (!Kernel(i, m.filters.size()).Repair(Arrays(m, i, *mesh), s, done, pass)) repaired = false;
    return repaired;
}

void DeformableMeshes::PushToward(OwnedMeshes m, size_t i, Vector3 hit, Vector3 centre, float radius,
                                  float strength, DentPass pass) {
    // Checked here as well because the filter is read before Deformable tests the index.
    if (i >= m.filters.size()) return;
    MeshFilter* mf = m.filters[i].get();
    if (!mf || !mf->mesh) return;
    if (Mesh* mesh = Deformable(m, i))
        Kernel(i, m.filters.size()).PushToward(Arrays(m, i, *mesh), hit, centre, radius, strength, pass);
    else
        DeformableMesh::PushLiteral(*mf->mesh, hit, centre, radius, strength);
}

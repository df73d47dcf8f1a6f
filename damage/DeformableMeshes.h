#pragma once
// The deformable meshes of one owner (a car's damage or a prop's), one dent
// kernel per mesh filter: the passes the owners share over all their meshes.
// The owner keeps the filters and the vertex arrays, as its data.
#include <vector>

#include "damage/DamageData.h"
#include "damage/DeformableMesh.h"
#include "damage/DentPass.h"
#include "platform/Object.h"

class Mesh;
class MeshFilter;
class Transform;

// An owner's mesh filters with their undamaged and target vertices, entry by entry.
struct OwnedMeshes {
    const std::vector<Ref<MeshFilter>>& filters;
    std::vector<OriginalMeshVerts>& original;
    std::vector<OriginalMeshVerts>& damaged;
};

class DeformableMeshes {
public:
    // Start-up: each filter's mesh marked dynamic, its vertices recorded as
    // undamaged and, in a copy, as the target (an empty entry for a missing
    // mesh); the kernels made ready for dents of about `radius`.
    void Capture(OwnedMeshes m, float radius);
    // The mesh pass of one contact over every active mesh. True when some mesh lay near enough to dent.
    bool Dent(OwnedMeshes m, const Transform& car, const DeformableMesh::Contact& c, DentPass pass);
    void Deform(OwnedMeshes m, const DeformableMesh::Step& s, DentPass pass);
    // False while a vertex of some mesh is still `done` or more from its undamaged place.
    bool Repair(OwnedMeshes m, const DeformableMesh::Step& s, float done, DentPass pass);
    // The prop's push on mesh i (see DeformableMesh::PushToward); without
    // matching vertex arrays (before start-up) the mesh is pushed alone.
    void PushToward(OwnedMeshes m, size_t i, Vector3 hit, Vector3 centre, float radius, float strength,
                    DentPass pass);

private:
    // Mesh i, when it exists and its arrays match its vertices.
    static Mesh* Deformable(OwnedMeshes m, size_t i);
    dent::MeshArrays Arrays(OwnedMeshes m, size_t i, Mesh& mesh) {
        return {mesh, m.original[i].meshVerts, m.damaged[i].meshVerts};
    }
    DeformableMesh& Kernel(size_t i, size_t count);

    std::vector<DeformableMesh> kernels_;
};

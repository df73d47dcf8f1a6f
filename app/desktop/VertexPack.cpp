/*
 * Prepares mesh data for vertex buffers. DrawNormals picks the mesh's normals or computes them,
 * Pack interleaves a run of vertices with them, and WhatToSend compares a buffer's version and
 * size with the mesh to tell nothing, a span or everything.
 */
#include "app/desktop/VertexPack.h"

#include "platform/Math.h"

namespace vertexpack {

const std::vector<Vector3>& DrawNormals(const Mesh& mesh, std::vector<Vector3>& scratch) {
    const auto& v = mesh.vertices();
    const size_t n = v.size();
    if (mesh.normals().size() == n) return mesh.normals();
    const auto& tris = mesh.triangles();
    scratch.assign(n, Vector3());
    for (size_t i = 0; i + 2 < tris.size(); i += 3) {
        const size_t a = static_cast<size_t>(tris[i]), b = static_cast<size_t>(tris[i + 1]),
                     c = static_cast<size_t>(tris[i + 2]);
        // Triangles pointing past the vertices are skipped; a negative index turns into a huge one
        // and is caught too.
        if (a >= n || b >= n || c >= n) continue;
        // The cross product is twice the triangle's area long, so adding it unnormalised gives the
        // weighting.
        const Vector3 f = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
        scratch[a] = scratch[a] + f;
        scratch[b] = scratch[b] + f;
        scratch[c] = scratch[c] + f;
    }
    for (auto& nn : scratch) nn = nn.normalized();
    return scratch;
}

void Pack(const Mesh& mesh, const std::vector<Vector3>& normals, int first, int count,
          std::vector<float>& out) {
    const auto& v = mesh.vertices();
    const auto& colors = mesh.colors();
    const auto& uv = mesh.uv();
    const size_t n = v.size();
    out.resize(static_cast<size_t>(count) * kFloats);
    for (int k = 0; k < count; ++k) {
        // The range must lie within the mesh, and normals must hold one entry per vertex; neither
        // is checked.
        const size_t i = static_cast<size_t>(first + k);
        float* d = &out[static_cast<size_t>(k) * kFloats];
        d[0] = v[i].x, d[1] = v[i].y, d[2] = v[i].z;
        d[3] = normals[i].x, d[4] = normals[i].y, d[5] = normals[i].z;
        const Color c = colors.size() == n ? colors[i] : Color::white();
        d[6] = c.r, d[7] = c.g, d[8] = c.b, d[9] = c.a;
        const Vector2 t = uv.size() == n ? uv[i] : Vector2();
        d[10] = t.x, d[11] = t.y;
    }
}

Send WhatToSend(const Mesh& mesh, bool hasBuffer, uint64_t uploaded, int vertices) {
    const int n = mesh.vertexCount();
    // Computed normals also change on the neighbours of a moved vertex, which a span of changes
    // would miss.
    if (!hasBuffer || vertices != n || mesh.normals().size() != static_cast<size_t>(n)) return {};
    if (uploaded == mesh.version()) return {false, {}};
    const Mesh::Range span = mesh.ChangedSince(uploaded);
    if (span.count >= n) return {};
    return {false, span};
}

}  // namespace vertexpack

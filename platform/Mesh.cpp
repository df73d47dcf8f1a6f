#include "platform/Mesh.h"

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    ++version_;
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    ++version_;
}
void Mesh::SetTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    ++version_;
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    ++version_;
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    ++version_;
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (auto& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3());
    size_t n = vertices_.size();
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        int ia = triangles_[t], ib = triangles_[t + 1], ic = triangles_[t + 2];
        if (ia < 0 || ib < 0 || ic < 0 || static_cast<size_t>(ia) >= n || static_cast<size_t>(ib) >= n ||
            static_cast<size_t>(ic) >= n)
            continue;
        Vector3 a = vertices_[static_cast<size_t>(ia)], b = vertices_[static_cast<size_t>(ib)],
                c = vertices_[static_cast<size_t>(ic)];
        // Clockwise winding faces the viewer in a left-handed frame.
        Vector3 face = Vector3::Cross(b - a, c - a);
        normals_[static_cast<size_t>(ia)] += face;
        normals_[static_cast<size_t>(ib)] += face;
        normals_[static_cast<size_t>(ic)] += face;
    }
    for (auto& nn : normals_) nn = nn.normalized();
    ++version_;
}

/*
 * Holds a mesh's arrays and gives each recorded change a version number, so a reader that
 * remembers an older version can ask which span of vertices to refresh. Array setters record a
 * full change, while ranged edits record a span in a small ring of recent versions. Normals are
 * rebuilt for the whole mesh or at chosen vertices; the partial route uses a vertex-to-triangle
 * table and a per-pass cache of face normals. Edits made through the mutable accessors stay
 * invisible to readers until MarkChanged runs.
 */
#include "platform/Mesh.h"

#include <algorithm>

namespace {
// A negative count stands for every vertex, because 0 already means that none changed.
constexpr Mesh::Range kEverything{0, -1};
}

void Mesh::Bump(Range changed) {
    // The version moves first, so version v sits in slot v % 8 and version 9 overwrites version 1.
    ++version_;
    history_[version_ % kHistory] = changed;
}

Mesh::Range Mesh::ChangedSince(uint64_t since) const {
    const Range all{0, vertexCount()};
    if (since >= version_) return {};
    // A gap of exactly 8 can still be answered: at version 10 with since 2, versions 3 to 10 fill
    // the ring. With since 1, version 2 is already overwritten.
    if (version_ - since > kHistory) return all;
    Range span;
    for (uint64_t v = since + 1; v <= version_; ++v) {
        const Range& r = history_[v % kHistory];
        if (r.count < 0) return all;
        if (r.count == 0) continue;
        if (span.count == 0) {
            span = r;
            continue;
        }
        // The merged span covers gaps too: {2, 3} and {10, 2} give {2, 10}. The end is taken
        // before first moves, since it depends on the old first.
        const int end = std::max(span.first + span.count, r.first + r.count);
        span.first = std::min(span.first, r.first);
        span.count = end - span.first;
    }
    // The array may have shrunk since (a later full change would say so).
    span.count = std::min(span.count, vertexCount() - span.first);
    return span.count > 0 ? span : Range{};
}

void Mesh::SetVertices(std::vector<Vector3> v) {
    vertices_ = std::move(v);
    Bump(kEverything);
}

void Mesh::MarkChanged(int first, int count) {
    first = std::max(first, 0);
    count = std::min(count, vertexCount() - first);
    // A span outside the array still makes a new version, but with count 0, which ChangedSince
    // skips.
    Bump({first, std::max(count, 0)});
}
void Mesh::SetNormals(std::vector<Vector3> n) {
    normals_ = std::move(n);
    Bump(kEverything);
}
void Mesh::SetTriangles(std::vector<int> t) {
    triangles_ = std::move(t);
    // The table names triangles by their place in the old list, so the next partial pass must
    // rebuild it.
    adjacencyValid_ = false;
    Bump(kEverything);
}
void Mesh::SetColors(std::vector<Color> c) {
    colors_ = std::move(c);
    Bump(kEverything);
}
void Mesh::SetUV(std::vector<Vector2> uv) {
    uv_ = std::move(uv);
    Bump(kEverything);
}

void Mesh::RecalculateBounds() {
    if (vertices_.empty()) {
        bounds_ = Bounds();
        return;
    }
    // Starting from a real vertex keeps the origin out of the box when the mesh lies away from it.
    Vector3 mn = vertices_[0], mx = vertices_[0];
    for (auto& v : vertices_) {
        mn = Vector3::Min(mn, v);
        mx = Vector3::Max(mx, v);
    }
    bounds_.SetMinMax(mn, mx);
}

namespace {
bool ValidTriangle(const std::vector<int>& tri, size_t t, size_t n) {
    int ia = tri[t], ib = tri[t + 1], ic = tri[t + 2];
    return ia >= 0 && ib >= 0 && ic >= 0 && static_cast<size_t>(ia) < n && static_cast<size_t>(ib) < n &&
           static_cast<size_t>(ic) < n;
}
}  // namespace

// Indices are not checked here, so t must be the first corner of a triangle that passed
// ValidTriangle.
Vector3 Mesh::FaceNormal(size_t t) const {
    Vector3 a = vertices_[static_cast<size_t>(triangles_[t])],
            b = vertices_[static_cast<size_t>(triangles_[t + 1])],
            c = vertices_[static_cast<size_t>(triangles_[t + 2])];
    // Clockwise winding faces the viewer in a left-handed frame; the length
    // (twice the area) weights the face.
    return Vector3::Cross(b - a, c - a);
}

void Mesh::RecalculateNormals() {
    normals_.assign(vertices_.size(), Vector3());
    size_t n = vertices_.size();
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        if (!ValidTriangle(triangles_, t, n)) continue;
        Vector3 face = FaceNormal(t);
        normals_[static_cast<size_t>(triangles_[t])] += face;
        normals_[static_cast<size_t>(triangles_[t + 1])] += face;
        normals_[static_cast<size_t>(triangles_[t + 2])] += face;
    }
    for (auto& nn : normals_) nn = nn.normalized();
    Bump(kEverything);
}

void Mesh::BuildAdjacency() {
    size_t n = vertices_.size();
    adjacencyStart_.assign(n + 1, 0);
    // One entry per corner, so a vertex repeated within a triangle counts
    // that face as often as the full recompute does.
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        if (!ValidTriangle(triangles_, t, n)) continue;
        // Counts go one slot up so that the running sum below turns them into starts. Triangles
        // (0,1,2) and (0,2,3) give starts 0, 2, 3, 5, 6, so vertex 2 owns entries 3 and 4.
        for (size_t k = 0; k < 3; ++k) ++adjacencyStart_[static_cast<size_t>(triangles_[t + k]) + 1];
    }
    for (size_t v = 0; v < n; ++v) adjacencyStart_[v + 1] += adjacencyStart_[v];
    adjacency_.assign(static_cast<size_t>(adjacencyStart_[n]), 0);
    // A copy serves as write cursors, leaving the starts themselves intact.
    std::vector<int> fill(adjacencyStart_.begin(), adjacencyStart_.end() - 1);
    // Triangles in ascending order per vertex: the sums below then add the
    // faces in the same order as the full recompute, giving the same bits.
    for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
        if (!ValidTriangle(triangles_, t, n)) continue;
        for (size_t k = 0; k < 3; ++k)
            adjacency_[static_cast<size_t>(fill[static_cast<size_t>(triangles_[t + k])]++)] =
                static_cast<int>(t);
    }
    faceNormal_.assign(triangles_.size() / 3, Vector3());
    faceStamp_.assign(triangles_.size() / 3, 0);
    stamp_ = 0;
    adjacencyValid_ = true;
}

bool Mesh::PrepareNormalPass() {
    if (normals_.size() != vertices_.size()) {
        RecalculateNormals();
        return false;
    }
    if (!adjacencyValid_ || adjacencyStart_.size() != vertices_.size() + 1) BuildAdjacency();
    // When the counter wraps to 0, old stamps could match a new pass and return stale normals, so
    // they are cleared and counting restarts at 1.
    if (++stamp_ == 0) {
        std::fill(faceStamp_.begin(), faceStamp_.end(), 0);
        stamp_ = 1;
    }
    return true;
}

Vector3 Mesh::FaceNormalOnce(int firstCorner) {
    const size_t f = static_cast<size_t>(firstCorner) / 3;
    if (faceStamp_[f] != stamp_) {
        faceStamp_[f] = stamp_;
        faceNormal_[f] = FaceNormal(static_cast<size_t>(firstCorner));
    }
    return faceNormal_[f];
}

void Mesh::SumNormalsAt(const std::vector<int>& at) {
    // An empty list leaves hi - lo + 1 at zero or below, which MarkChanged turns into an empty
    // range.
    int lo = vertexCount(), hi = -1;
    for (int vi : at) {
        const size_t v = static_cast<size_t>(vi);
        Vector3 sum;
        for (int k = adjacencyStart_[v]; k < adjacencyStart_[v + 1]; ++k)
            sum += FaceNormalOnce(adjacency_[static_cast<size_t>(k)]);
        normals_[v] = sum.normalized();
        lo = std::min(lo, vi);
        hi = std::max(hi, vi);
    }
    MarkChanged(lo, hi - lo + 1);
}

void Mesh::RecalculateNormals(const std::vector<int>& vertexIndices) {
    if (!PrepareNormalPass()) return;
    pass_.clear();
    // SumNormalsAt indexes without checks, so bad indices must be dropped here.
    for (int vi : vertexIndices)
        if (vi >= 0 && vi < vertexCount()) pass_.push_back(vi);
    SumNormalsAt(pass_);
}

#pragma once
// A triangle mesh with writable vertices. Normals and bounds follow the
// vertices only when asked (RecalculateNormals, RecalculateBounds).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/Math.h"

struct Bounds {
    Vector3 center;
    Vector3 extents;  // half the size
    Bounds() = default;
    Bounds(Vector3 c, Vector3 size) : center(c), extents(size * 0.5f) {}
    Vector3 size() const { return extents * 2.0f; }
    Vector3 min() const { return center - extents; }
    Vector3 max() const { return center + extents; }
    void SetMinMax(Vector3 mn, Vector3 mx) {
        center = (mn + mx) * 0.5f;
        extents = (mx - mn) * 0.5f;
    }
    void Encapsulate(Vector3 p) { SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p)); }
    void Encapsulate(const Bounds& b) {
        Encapsulate(b.min());
        Encapsulate(b.max());
    }
    bool Contains(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return p.x >= mn.x && p.x <= mx.x && p.y >= mn.y && p.y <= mx.y && p.z >= mn.z && p.z <= mx.z;
    }
    Vector3 ClosestPoint(Vector3 p) const {
        Vector3 mn = min(), mx = max();
        return {Mathf::Clamp(p.x, mn.x, mx.x), Mathf::Clamp(p.y, mn.y, mx.y), Mathf::Clamp(p.z, mn.z, mx.z)};
    }
    float SqrDistance(Vector3 p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
    bool Intersects(const Bounds& o) const {
        Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
        return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z && a1.z >= b0.z;
    }
};

class Mesh {
public:
    std::string name;

    const std::vector<Vector3>& vertices() const { return vertices_; }
    // Replaces the vertex array; counts as a change of every vertex.
    void SetVertices(std::vector<Vector3> v);
    // Writable access for in-place edits; call MarkChanged() afterwards.
    std::vector<Vector3>& MutableVertices() { return vertices_; }
    void MarkChanged() { MarkChanged(0, vertexCount()); }
    // Only vertices first .. first + count - 1 changed (their positions or
    // normals): a new version that a front end may upload as just that span.
    void MarkChanged(int first, int count);
    struct Range {
        int first = 0, count = 0;
        bool operator==(const Range&) const = default;
    };
    // The vertices that may differ between version `since` and now: the span
    // of the ranged changes since then, or every vertex when another change
    // (triangles, colours, a whole array) came between or `since` is older
    // than the last few versions. Count 0: nothing changed.
    Range ChangedSince(uint64_t since) const;

    const std::vector<Vector3>& normals() const { return normals_; }
    void SetNormals(std::vector<Vector3> n);
    std::vector<Vector3>& MutableNormals() { return normals_; }
    const std::vector<int>& triangles() const { return triangles_; }
    void SetTriangles(std::vector<int> t);
    const std::vector<Color>& colors() const { return colors_; }
    void SetColors(std::vector<Color> c);
    const std::vector<Vector2>& uv() const { return uv_; }
    void SetUV(std::vector<Vector2> uv);

    const Bounds& bounds() const { return bounds_; }
    void RecalculateBounds();
    // Area-weighted vertex normals from the triangles.
    void RecalculateNormals();
    // The same normals, recomputed only at the listed vertices from the
    // triangles touching them (indices out of range are skipped), each
    // triangle's normal computed once. The vertex-to-triangle table is built
    // on first use and kept until the triangles or the vertex count change.
    // Falls back to the full recompute when the normals do not match the
    // vertices in number. A ranged change over the listed vertices.
    void RecalculateNormals(const std::vector<int>& vertexIndices);
    // Vertices will change often (the front end keeps a dynamic buffer).
    void MarkDynamic() { dynamic_ = true; }
    bool isDynamic() const { return dynamic_; }
    int vertexCount() const { return static_cast<int>(vertices_.size()); }
    // Grows whenever vertices, normals, colours or triangles change.
    uint64_t version() const { return version_; }

private:
    std::vector<Vector3> vertices_;
    std::vector<Vector3> normals_;
    std::vector<int> triangles_;
    std::vector<Color> colors_;
    std::vector<Vector2> uv_;
    Bounds bounds_;
    bool dynamic_ = false;
    uint64_t version_ = 0;
    // The span each of the latest versions changed (count -1: everything),
    // at version % kHistory.
    static constexpr int kHistory = 8;
    Range history_[kHistory];
    void Bump(Range changed);

    // Vertex v's triangles (index of their first corner) are
    // adjacency_[adjacencyStart_[v] .. adjacencyStart_[v + 1]).
    void BuildAdjacency();
    Vector3 FaceNormal(size_t firstCorner) const;
    // Partial recomputes: false when it fell back to the full one.
    bool PrepareNormalPass();
    // A triangle's normal, computed once per pass.
    Vector3 FaceNormalOnce(int firstCorner);
    void SumNormalsAt(const std::vector<int>& at);
    std::vector<int> adjacencyStart_;
    std::vector<int> adjacency_;
    bool adjacencyValid_ = false;
    std::vector<Vector3> faceNormal_;
    std::vector<uint32_t> faceStamp_;
    uint32_t stamp_ = 0;
    std::vector<int> pass_;
};

#pragma once
// Bookkeeping that lets a dent touch only the vertices near it: uniform grids
// over the visible and the target vertices of one mesh, and the lists of
// vertices that still have to move. The per-vertex arithmetic lives in the
// shared kernels below, so the indexed and the full-scan passes give the same
// bits.
#include <cstdint>
#include <vector>

#include "platform/Math.h"

namespace dent {

// One deformation or repair move of a vertex (or wheel) toward `to`; eased
// moves take the fraction k of the way.
inline Vector3 StepToward(Vector3 current, Vector3 to, bool eased, float k) {
    Vector3 delta = to - current;
    if (eased) delta = delta * k;
    return current + delta;
}

// A transform's point conversions with the rotation expanded once: the same
// arithmetic, in the same order, as Transform::TransformPoint and
// InverseTransformPoint, without redoing the expansion for every vertex.
struct PoseCache {
    Vector3 position, scale{1, 1, 1}, inverseScale{1, 1, 1};
    float m[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
    float inv[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};

    void Set(Vector3 worldPosition, Quaternion worldRotation, Vector3 lossyScale);
    Vector3 TransformPoint(Vector3 p) const {
        return position + Rotate(m, Vector3(scale.x * p.x, scale.y * p.y, scale.z * p.z));
    }
    Vector3 InverseTransformPoint(Vector3 p) const {
        const Vector3 local = Rotate(inv, p - position);
        return {local.x * inverseScale.x, local.y * inverseScale.y, local.z * inverseScale.z};
    }

private:
    static Vector3 Rotate(const float r[9], Vector3 v) {
        return {r[0] * v.x + r[1] * v.y + r[2] * v.z, r[3] * v.x + r[4] * v.y + r[5] * v.z,
                r[6] * v.x + r[7] * v.y + r[8] * v.z};
    }
};

// The squared distance the nearest-vertex test compares.
inline float SqrDistance(Vector3 vertex, Vector3 p) { return (vertex - p).sqrMagnitude(); }

// Same value in every component (-0 equals +0).
inline bool SameValue(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Same bits in every component.
bool SameBits(Vector3 a, Vector3 b);
// A component is -0 (a step turns it into +0).
bool HasNegativeZero(Vector3 v);

// Uniform grid of vertex indices. Positions outside the grid's box go to the
// nearest edge cell, so every query stays exact however far a vertex moves.
class VertexGrid {
public:
    void Build(const std::vector<Vector3>& positions, Vector3 boxMin, Vector3 boxMax, float cell);
    // Keeps the vertex's cell in step with its position (cheap when the cell stays).
    void Move(int index, Vector3 position) {
        const int to = CellOf(position);
        if (to != cellOf_[static_cast<size_t>(index)]) Relink(index, to);
    }
    // Calls f(index) for every vertex whose cell touches the box around centre.
    template <class F>
    void ForEachInBox(Vector3 centre, float halfSize, F&& f) const {
        int lo[3], hi[3];
        CellRange(centre, halfSize, lo, hi);
        for (int z = lo[2]; z <= hi[2]; ++z)
            for (int y = lo[1]; y <= hi[1]; ++y)
                for (int x = lo[0]; x <= hi[0]; ++x)
                    for (int i : cells_[static_cast<size_t>(CellIndex(x, y, z))]) f(i);
    }
    // The index of the position nearest to p (the lowest index among equals),
    // or -1 when no position lies within cutoff.
    int Nearest(const std::vector<Vector3>& positions, Vector3 p, float cutoff) const;
    bool empty() const { return cells_.empty(); }

private:
    // Grid coordinate along one axis, clamped into 0..n-1 (NaN goes to 0).
    static int Coord(float offset, float invCell, int n) {
        const float f = offset * invCell;
        if (!(f >= 0)) return 0;
        if (f >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(f);  // f >= 0: truncation is floor
    }
    void CellCoords(Vector3 p, int c[3]) const {
        c[0] = Coord(p.x - min_.x, invCell_, dims_[0]);
        c[1] = Coord(p.y - min_.y, invCell_, dims_[1]);
        c[2] = Coord(p.z - min_.z, invCell_, dims_[2]);
    }
    int CellOf(Vector3 p) const {
        int c[3];
        CellCoords(p, c);
        return CellIndex(c[0], c[1], c[2]);
    }
    void Relink(int index, int to);
    void CellRange(Vector3 centre, float halfSize, int lo[3], int hi[3]) const {
        const Vector3 h(halfSize, halfSize, halfSize);
        CellCoords(centre - h, lo);
        CellCoords(centre + h, hi);
    }
    int CellIndex(int x, int y, int z) const { return (z * dims_[1] + y) * dims_[0] + x; }

    Vector3 min_;
    float cell_ = 1, invCell_ = 1;
    int dims_[3] = {0, 0, 0};
    std::vector<std::vector<int>> cells_;
    std::vector<int> cellOf_, slotOf_;
};

// A set of vertex indices with O(1) insert and a membership flag.
class IndexSet {
public:
    void Reset(size_t n) {
        in_.assign(n, 0);
        list_.clear();
    }
    void Insert(int i) {
        if (in_[static_cast<size_t>(i)]) return;
        in_[static_cast<size_t>(i)] = 1;
        list_.push_back(i);
    }
    // Keeps the members for which keep(i) holds.
    template <class F>
    void Filter(F&& keep) {
        size_t w = 0;
        for (int i : list_) {
            if (keep(i))
                list_[w++] = i;
            else
                in_[static_cast<size_t>(i)] = 0;
        }
        list_.resize(w);
    }
    const std::vector<int>& items() const { return list_; }
    bool empty() const { return list_.empty(); }

private:
    std::vector<uint8_t> in_;
    std::vector<int> list_;
};

// Everything the indexed passes keep about one mesh.
struct MeshIndex {
    const void* mesh = nullptr;  // which mesh it was built for
    size_t vertexCount = 0;
    bool valid = false;
    VertexGrid visibleGrid, targetGrid;
    // Visible differs from target.
    IndexSet moving;
    // Not yet back to visible == target (same bits) == undamaged.
    IndexSet damaged;
    // Vertex -> neighbours sharing a triangle (CSR), for normals.
    std::vector<int> neighbourStart, neighbours;
    // Scratch for the normal recompute.
    std::vector<uint8_t> mark;
    std::vector<int> touched;

    // Builds the grids and the pending sets from the arrays as they are now.
    void Build(const void* meshId, const std::vector<Vector3>& original, const std::vector<Vector3>& visible,
               const std::vector<Vector3>& target, const std::vector<int>& triangles, float cell);
    // The vertices whose normals change when `moved` move: they and their neighbours.
    const std::vector<int>& NormalsAround(const std::vector<int>& moved);
};

}  // namespace dent

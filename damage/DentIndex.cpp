/*
 * Keeps the spatial bookkeeping for dents on one mesh. MeshIndex::Build fills two grids from the
 * visible and target positions, seeds the moving and damaged sets by comparing them with each
 * other and the original, and lays out a neighbour table from the triangles. A grid stores cells,
 * not positions, so a changed position has to be reported through Move, which calls Relink when
 * the cell differs; Nearest then searches by cell but measures with the caller's positions.
 * PoseCache::Set expands a rotation and its inverse once for repeated point conversions.
 */
#include "damage/DentIndex.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace dent {

bool SameBits(Vector3 a, Vector3 b) {
    // The copies leave only the three components to compare. Unlike ==, memcmp tells -0 from +0
    // and lets a NaN match an identical NaN.
    float fa[3] = {a.x, a.y, a.z}, fb[3] = {b.x, b.y, b.z};
    return std::memcmp(fa, fb, sizeof fa) == 0;
}

bool HasNegativeZero(Vector3 v) {
    return (v.x == 0 && std::signbit(v.x)) || (v.y == 0 && std::signbit(v.y)) ||
           (v.z == 0 && std::signbit(v.z));
}

namespace {
// The expansion Quaternion * Vector3 does.
void Expand(Quaternion q, float r[9]) {
    const float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
    const float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
    const float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
    const float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
    // Rows of the matrix, for a unit quaternion. A quarter turn about z has z = w = 0.7071, so zz
    // and wz are both 1 and the first two rows become (0, -1, 0) and (1, 0, 0).
    const float e[9] = {1 - (yy + zz), xy - wz, xz + wy, xy + wz,      1 - (xx + zz),
                        yz - wx,       xz - wy, yz + wx, 1 - (xx + yy)};
    for (int i = 0; i < 9; ++i) r[i] = e[i];
}
// An axis scaled to 0 maps back to 0 instead of infinity.
float SafeInverse(float v) { return v != 0.0f ? 1.0f / v : 0.0f; }
}  // namespace

void PoseCache::Set(Vector3 worldPosition, Quaternion worldRotation, Vector3 lossyScale) {
    position = worldPosition;
    scale = lossyScale;
    inverseScale = {SafeInverse(lossyScale.x), SafeInverse(lossyScale.y), SafeInverse(lossyScale.z)};
    Expand(worldRotation, m);
    Expand(Quaternion::Inverse(worldRotation), inv);
}

void VertexGrid::Build(const std::vector<Vector3>& positions, Vector3 boxMin, Vector3 boxMax, float cell) {
    // Zero, negative and NaN sizes all fail this test and fall back to 0.25.
    cell_ = cell > 0 ? cell : 0.25f;
    invCell_ = 1.0f / cell_;
    // Pads the box by one cell on each side: from 0 to 1 with cell 0.25, the extent is 1.5, which
    // makes 6 cells.
    min_ = boxMin - Vector3(cell_, cell_, cell_);
    Vector3 extent = boxMax + Vector3(cell_, cell_, cell_) - min_;
    // Coarsen rather than blow up on a huge or degenerate box.
    for (;;) {
        for (int a = 0; a < 3; ++a) dims_[a] = std::max(1, static_cast<int>(std::ceil(extent[a] * invCell_)));
        // The product is taken in 64 bits so that it can't wrap before the test. A grid of 400 x
        // 200 x 100 has 8,000,000 cells, so the cell size doubles once and leaves about 1,000,000.
        if (static_cast<long long>(dims_[0]) * dims_[1] * dims_[2] <= 4'000'000) break;
        cell_ *= 2;
        invCell_ = 1.0f / cell_;
    }
    cells_.assign(static_cast<size_t>(dims_[0]) * dims_[1] * dims_[2], {});
    cellOf_.assign(positions.size(), 0);
    slotOf_.assign(positions.size(), 0);
    for (size_t i = 0; i < positions.size(); ++i) {
        int c = CellOf(positions[i]);
        cellOf_[i] = c;
        // The slot is the vertex's place within its cell's list, which spares Relink a search.
        slotOf_[i] = static_cast<int>(cells_[static_cast<size_t>(c)].size());
        cells_[static_cast<size_t>(c)].push_back(static_cast<int>(i));
    }
}

void VertexGrid::Relink(int index, int to) {
    const size_t i = static_cast<size_t>(index);
    const int from = cellOf_[i];
    auto& old = cells_[static_cast<size_t>(from)];
    const int slot = slotOf_[i];
    // Removes by moving the last entry into the gap: taking 4 out of {4, 7, 9} leaves {9, 7}, with
    // 9 now in slot 0. If the vertex is itself last, its slot is simply rewritten below, so that
    // write has to come after this one.
    const int last = old.back();
    old[static_cast<size_t>(slot)] = last;
    slotOf_[static_cast<size_t>(last)] = slot;
    old.pop_back();
    auto& fresh = cells_[static_cast<size_t>(to)];
    cellOf_[i] = to;
    slotOf_[i] = static_cast<int>(fresh.size());
    fresh.push_back(index);
}

int VertexGrid::Nearest(const std::vector<Vector3>& positions, Vector3 p, float cutoff) const {
    if (cells_.empty()) return -1;
    int q[3];
    CellCoords(p, q);
    int maxRing = 0;
    // The farthest shell that still holds cells of the grid, on whichever side of p it lies.
    for (int a = 0; a < 3; ++a) maxRing = std::max({maxRing, q[a], dims_[a] - 1 - q[a]});
    int best = -1;
    float bestSq = 0;
    auto visit = [&](int x, int y, int z) {
        for (int i : cells_[static_cast<size_t>(CellIndex(x, y, z))]) {
            float sq = SqrDistance(positions[static_cast<size_t>(i)], p);
            // The order within a cell depends on past moves, so ties go to the lowest index to
            // keep the result the same.
            if (best < 0 || sq < bestSq || (sq == bestSq && i < best)) {
                best = i;
                bestSq = sq;
            }
        }
    };
    // Shells of cells around p's cell. Every cell outside shell k lies at
    // least k cells away along some axis, so its vertices are at least
    // k * cell from p; the margins cover rounding.
    for (int k = 0; k <= maxRing; ++k) {
        const int z0 = std::max(0, q[2] - k), z1 = std::min(dims_[2] - 1, q[2] + k);
        const int y0 = std::max(0, q[1] - k), y1 = std::min(dims_[1] - 1, q[1] + k);
        const int x0 = std::max(0, q[0] - k), x1 = std::min(dims_[0] - 1, q[0] + k);
        for (int z = z0; z <= z1; ++z) {
            const bool zEdge = std::abs(z - q[2]) == k;
            for (int y = y0; y <= y1; ++y) {
                if (zEdge || std::abs(y - q[1]) == k) {
                    for (int x = x0; x <= x1; ++x) visit(x, y, z);
                } else {
                    // On this row only the two x ends belong to shell k; smaller shells have
                    // covered the cells between.
                    if (q[0] - k >= 0) visit(q[0] - k, y, z);
                    if (k > 0 && q[0] + k < dims_[0]) visit(q[0] + k, y, z);
                }
            }
        }
        const float reach = static_cast<float>(k) * cell_ * (1.0f - 1e-4f);
        // With cell 0.25 and k = 2 the reach is just under 0.5, so a best at 0.3 is final. The
        // strict comparison keeps searching on a tie, where a lower index could still turn up.
        if (best >= 0 && bestSq < reach * reach) return best;
        if (reach > cutoff) return best >= 0 && bestSq <= cutoff * cutoff ? best : -1;
    }
    return best;
}

void MeshIndex::Build(const void* meshId, const std::vector<Vector3>& original,
                      const std::vector<Vector3>& visible, const std::vector<Vector3>& target,
                      const std::vector<int>& triangles, float cell) {
    mesh = meshId;
    const size_t n = original.size();
    vertexCount = n;
    // On a length mismatch the grids, sets and neighbour table keep whatever an earlier build
    // left, so valid has to be checked before they are used.
    valid = visible.size() == n && target.size() == n;
    if (!valid) return;
    Vector3 lo, hi;
    if (n > 0) {
        lo = hi = original[0];
        for (const Vector3& v : original) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
    }
    visibleGrid.Build(visible, lo, hi, cell);
    targetGrid.Build(target, lo, hi, cell);
    moving.Reset(n);
    damaged.Reset(n);
    for (size_t i = 0; i < n; ++i) {
        const int v = static_cast<int>(i);
        // A -0 turns into +0 the first time a step moves it, as in the full pass.
        const bool negZero = HasNegativeZero(visible[i]) || HasNegativeZero(target[i]);
        // A settled dent, with visible equal to target but away from the original, enters only the
        // damaged set.
        if (negZero || !SameValue(visible[i], target[i])) moving.Insert(v);
        if (negZero || !SameBits(target[i], visible[i]) || !SameValue(visible[i], original[i]))
            damaged.Insert(v);
    }

    // Counts go one place ahead so that the running sum turns them into start offsets. One
    // triangle 0, 1, 2 over three vertices gives 0, 2, 4, 6.
    neighbourStart.assign(n + 1, 0);
    auto valid3 = [&](size_t t) {
        for (size_t k = 0; k < 3; ++k)
            if (triangles[t + k] < 0 || static_cast<size_t>(triangles[t + k]) >= n) return false;
        return true;
    };
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (valid3(t))
            for (size_t k = 0; k < 3; ++k) neighbourStart[static_cast<size_t>(triangles[t + k]) + 1] += 2;
    for (size_t v = 0; v < n; ++v) neighbourStart[v + 1] += neighbourStart[v];
    neighbours.assign(static_cast<size_t>(neighbourStart[n]), 0);
    // Write cursors, one per vertex. This pass must skip the same triangles as the counting pass,
    // or the cursors would run out of step with the reserved ranges.
    std::vector<int> fill(neighbourStart.begin(), neighbourStart.end() - 1);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3) {
        if (!valid3(t)) continue;
        for (size_t k = 0; k < 3; ++k) {
            size_t v = static_cast<size_t>(triangles[t + k]);
            neighbours[static_cast<size_t>(fill[v]++)] = triangles[t + (k + 1) % 3];
            neighbours[static_cast<size_t>(fill[v]++)] = triangles[t + (k + 2) % 3];
        }
    }
    mark.assign(n, 0);
    touched.clear();
}

// Neighbours shared by several triangles are listed repeatedly, so mark lets each vertex in once.
// Only the marks set here are cleared, which keeps the cost tied to the moved vertices and leaves
// mark all zero for the next call. The returned list is overwritten by that call.
const std::vector<int>& MeshIndex::NormalsAround(const std::vector<int>& moved) {
    touched.clear();
    auto add = [&](int v) {
        if (mark[static_cast<size_t>(v)]) return;
        mark[static_cast<size_t>(v)] = 1;
        touched.push_back(v);
    };
    for (int v : moved) {
        add(v);
        for (int k = neighbourStart[static_cast<size_t>(v)]; k < neighbourStart[static_cast<size_t>(v) + 1];
             ++k)
            add(neighbours[static_cast<size_t>(k)]);
    }
    for (int v : touched) mark[static_cast<size_t>(v)] = 0;
    return touched;
}

}  // namespace dent

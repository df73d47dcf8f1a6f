/*
 * Dents, eases and repairs a mesh's vertices in one of three ways: literally, by scanning every
 * vertex, or through an index that finds the few near a contact. A dent moves target vertices,
 * Deform then steps the visible ones toward them, and Repair brings both back to the undamaged
 * set. The index is a grid over undamaged positions, with coordinate copies and lists of moving
 * and damaged vertices, and Prepare builds it. It has to match the mesh's version; a literal or
 * scanning pass marks it invalid, so the next indexed call builds it again.
 */
#include "damage/DeformableMesh.h"

#include <algorithm>
#include <cstring>

#include "platform/Mesh.h"
#include "platform/Transform.h"

namespace dent {

namespace {
// Same value in every component (-0 equals +0).
bool SameValue(Vector3 a, Vector3 b) { return a.x == b.x && a.y == b.y && a.z == b.z; }
// Same bits in every component.
bool SameBits(Vector3 a, Vector3 b) {
    const float fa[3] = {a.x, a.y, a.z}, fb[3] = {b.x, b.y, b.z};
    return std::memcmp(fa, fb, sizeof fa) == 0;
}
// A component is -0: a step turns it into +0, so the vertex still counts as moving.
bool HasNegativeZero(Vector3 v) {
    return (v.x == 0 && std::signbit(v.x)) || (v.y == 0 && std::signbit(v.y)) ||
           (v.z == 0 && std::signbit(v.z));
}
float SqrDistance(Vector3 a, Vector3 b) { return (a - b).sqrMagnitude(); }
// A query radius grown so that rounding never leaves out a vertex the exact test takes.
float GrownRadius(float r) { return r * (1.0f + 1e-4f) + 1e-5f; }
}  // namespace

DentShape::DentShape(Vector3 point_, float radius_, float amount_, Vector3 push_, float maximumDamage_)
    : point(point_), radius(radius_), amount(amount_), push(push_), maximumDamage(maximumDamage_) {
    // Slightly more than the squared radius, so the cheap squared test lets rim vertices through
    // for DentFalloff to decide: a radius of 0.75 gives about 0.562506 instead of 0.5625.
    outerSq = radius * radius * (1.0f + 1e-5f);
    inverseRadius = 1.0f / radius;
    maximumSq = maximumDamage * maximumDamage;
}

// Compares squared distances in local space and converts just the winner to world space. The
// strict comparison keeps the lowest index among equals, a rule HomeGrid::Nearest repeats. Without
// vertices the result is the transform's position.
Vector3 NearestVertex(const Transform& meshTransform, const Mesh& mesh, Vector3 worldPoint) {
    const Vector3 local = meshTransform.InverseTransformPoint(worldPoint);
    const auto& verts = mesh.vertices();
    if (verts.empty()) return meshTransform.position();
    size_t best = 0;
    float bestSq = SqrDistance(verts[0], local);
    for (size_t i = 1; i < verts.size(); ++i) {
        const float sq = SqrDistance(verts[i], local);
        if (sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    return meshTransform.TransformPoint(verts[best]);
}

// Sorts vertices into cells by their undamaged position. A vertex keeps its cell however far a
// dent moves it; the reach values record how far a cell's vertices may have strayed, and searches
// widen by that much.
void HomeGrid::Build(const std::vector<Vector3>& home, float cell) {
    const size_t n = home.size();
    Vector3 lo, hi;
    if (n > 0) {
        lo = hi = home[0];
        for (const Vector3& v : home) {
            lo = Vector3::Min(lo, v);
            hi = Vector3::Max(hi, v);
        }
    }
    cell_ = cell > 0 ? cell : 0.25f;
    invCell_ = 1.0f / cell_;
    // One cell of padding on each side gives even a flat box some thickness. With cells of 0.25
    // and x from 0 to 1, the extent is 1.5 and the axis gets 6 cells.
    min_ = lo - Vector3(cell_, cell_, cell_);
    const Vector3 extent = hi + Vector3(cell_, cell_, cell_) - min_;
    // Coarsen rather than blow up on a huge or degenerate box.
    for (;;) {
        for (int a = 0; a < 3; ++a) dims_[a] = std::max(1, static_cast<int>(std::ceil(extent[a] * invCell_)));
        // Multiplied as long long because three int counts could overflow. A grid of 200 cells per
        // axis, 8,000,000 in all, fails the test; doubling the cell size leaves 100 per axis,
        // which passes.
        if (static_cast<long long>(dims_[0]) * dims_[1] * dims_[2] <= 4'000'000) break;
        cell_ *= 2;
        invCell_ = 1.0f / cell_;
    }
    const size_t cells =
        static_cast<size_t>(dims_[0]) * static_cast<size_t>(dims_[1]) * static_cast<size_t>(dims_[2]);
    // Counting sort of the vertices by cell.
    cellOf_.resize(n);
    start_.assign(cells + 1, 0);
    for (size_t i = 0; i < n; ++i) {
        const Vector3 v = home[i];
        const int c =
            CellIndex(Coord(v.x - min_.x, invCell_, dims_[0]), Coord(v.y - min_.y, invCell_, dims_[1]),
                      Coord(v.z - min_.z, invCell_, dims_[2]));
        cellOf_[i] = c;
        ++start_[static_cast<size_t>(c) + 1];
    }
    // Turns counts into offsets: cells holding 2, 0 and 3 vertices give 0, 2, 2, 5, so the empty
    // middle cell begins and ends at 2.
    for (size_t c = 0; c < cells; ++c) start_[c + 1] += start_[c];
    items_.resize(n);
    slotOf_.resize(n);
    // A running copy of the starts hands out slots in vertex order, which makes items_ and slotOf_
    // inverse maps between slots and vertices.
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (size_t i = 0; i < n; ++i) {
        const int slot = fill[static_cast<size_t>(cellOf_[i])]++;
        items_[static_cast<size_t>(slot)] = static_cast<int>(i);
        slotOf_[i] = slot;
    }
    cellReachSq_.assign(cells, 0.0f);
    rowReachSq_.assign(static_cast<size_t>(dims_[1]) * static_cast<size_t>(dims_[2]), 0.0f);
    maxReachSq_ = 0;
}

// Valid just when visible and target vertices are all back home; with a reach too small, searches
// would skip cells whose vertices have strayed into range.
void HomeGrid::ClearReach() {
    std::fill(cellReachSq_.begin(), cellReachSq_.end(), 0.0f);
    std::fill(rowReachSq_.begin(), rowReachSq_.end(), 0.0f);
    maxReachSq_ = 0;
}

// Searches rings of cells outward from p until no farther ring can hold a better vertex. x, y and
// z are indexed by slot, but the result is a vertex index, or -1 when nothing lies within cutoff.
int HomeGrid::Nearest(const float* x, const float* y, const float* z, Vector3 p, float cutoff) const {
    if (empty()) return -1;
    int best = -1;
    float bestSq = 0;
    const int q[3] = {Coord(p.x - min_.x, invCell_, dims_[0]), Coord(p.y - min_.y, invCell_, dims_[1]),
                      Coord(p.z - min_.z, invCell_, dims_[2])};
    // Cells k rings out from p's cell lie at least k - 1 cells from p; a
    // cell's vertices at most its reach nearer. The margins cover rounding.
    float ringGap = 0;
    auto visit = [&](int cx, int cy, int cz) {
        const int c = CellIndex(cx, cy, cz);
        if (best >= 0) {
            // With cells of 0.25, ring 3 starts about 0.5 from p. If a cell's reach is 0.1, its
            // vertices are at least about 0.4 away, so a best distance of 0.3 skips the cell.
            const float near = ringGap - Grown(cellReachSq_[static_cast<size_t>(c)]);
            if (near > 0 && near * near > bestSq) return;
        }
        const int end = start_[static_cast<size_t>(c) + 1];
        for (int k = start_[static_cast<size_t>(c)]; k < end; ++k) {
            const int i = items_[static_cast<size_t>(k)];
            // As SqrDistance(vertex, p).
            const size_t u = static_cast<size_t>(k);
            const float dx = x[u] - p.x, dy = y[u] - p.y, dz = z[u] - p.z;
            const float sq = dx * dx + dy * dy + dz * dz;
            // Cells are not met in index order, so a tie is settled explicitly for the lower
            // index, as the plain scan would.
            if (best < 0 || sq < bestSq || (sq == bestSq && i < best)) {
                best = i;
                bestSq = sq;
            }
        }
    };
    const float maxReach = Grown(maxReachSq_);
    int maxRing = 0;
    for (int a = 0; a < 3; ++a) maxRing = std::max({maxRing, q[a], dims_[a] - 1 - q[a]});
    for (int k = 0; k <= maxRing; ++k) {
        ringGap = static_cast<float>(std::max(k - 1, 0)) * cell_ * (1.0f - 1e-4f);
        const int z0 = std::max(0, q[2] - k), z1 = std::min(dims_[2] - 1, q[2] + k);
        const int y0 = std::max(0, q[1] - k), y1 = std::min(dims_[1] - 1, q[1] + k);
        const int x0 = std::max(0, q[0] - k), x1 = std::min(dims_[0] - 1, q[0] + k);
        for (int z = z0; z <= z1; ++z) {
            // A row on a z or y face of the ring is visited whole, an inner row just at its two x
            // ends, as the cells between belong to earlier rings.
            const bool zEdge = std::abs(z - q[2]) == k;
            for (int y = y0; y <= y1; ++y) {
                if (zEdge || std::abs(y - q[1]) == k) {
                    for (int x = x0; x <= x1; ++x) visit(x, y, z);
                } else {
                    if (q[0] - k >= 0) visit(q[0] - k, y, z);
                    if (k > 0 && q[0] + k < dims_[0]) visit(q[0] + k, y, z);
                }
            }
        }
        // Everything beyond this ring lies at least this far away.
        const float beyond = static_cast<float>(k) * cell_ * (1.0f - 1e-4f) - maxReach;
        // The strict test goes on at an exact tie, since a farther cell may hold an equal distance
        // with a lower index.
        if (best >= 0 && beyond > 0 && bestSq < beyond * beyond) break;
        if (beyond > cutoff) break;
    }
    return best >= 0 && bestSq <= cutoff * cutoff ? best : -1;
}

// Lists the faces around every vertex: vertex v owns faces_ from start_[v] up to start_[v + 1].
// The triangle list is kept by pointer, so it has to outlive this patch and stay unchanged until
// the next Build.
void NormalPatch::Build(const std::vector<int>& triangles, size_t vertexCount) {
    triangles_ = &triangles;
    const size_t n = vertexCount;
    const size_t faces = triangles.size() / 3;
    // A triangle with an index out of range enters no vertex's list, so no sum or patch reaches
    // it.
    const auto valid = [&](size_t t) {
        for (size_t k = 0; k < 3; ++k)
            if (triangles[t + k] < 0 || static_cast<size_t>(triangles[t + k]) >= n) return false;
        return true;
    };
    // One entry per corner, so a vertex repeated within a triangle counts it
    // as often as the full recompute does; ascending, so sums run in its order.
    start_.assign(n + 1, 0);
    // Stops before an incomplete triple: 7 indices make two faces and the seventh is ignored.
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (valid(t))
            for (size_t k = 0; k < 3; ++k) ++start_[static_cast<size_t>(triangles[t + k]) + 1];
    for (size_t v = 0; v < n; ++v) start_[v + 1] += start_[v];
    faces_.assign(static_cast<size_t>(start_[n]), 0);
    std::vector<int> fill(start_.begin(), start_.end() - 1);
    for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        if (valid(t))
            for (size_t k = 0; k < 3; ++k)
                faces_[static_cast<size_t>(fill[static_cast<size_t>(triangles[t + k])]++)] =
                    static_cast<int>(t / 3);
    faceNormal_.assign(faces, Vector3());
    faceStamp_.assign(faces, 0);
    vertexStamp_.assign(n, 0);
    // Room for the largest patch, written once so the pages are there before
    // the first crash needs them.
    patchFaces_.assign(faces, 0);
    patchCorners_.assign(faces * 3, 0);
    patchVertices_.assign(n, 0);
    patchFaceCount_ = patchVertexCount_ = 0;
    patchMoved_.assign(n, 0);
    patchMoved_.clear();
    for (auto* axis : {&sx_, &sy_, &sz_}) axis->assign(n, 0.0f);
    stamp_ = 0;
    patchValid_ = false;
}

Vector3 NormalPatch::FaceNormal(const std::vector<Vector3>& vertices, int face) const {
    const size_t t = static_cast<size_t>(face) * 3;
    const std::vector<int>& tri = *triangles_;
    const Vector3 a = vertices[static_cast<size_t>(tri[t])], b = vertices[static_cast<size_t>(tri[t + 1])],
                  c = vertices[static_cast<size_t>(tri[t + 2])];
    // As the mesh's recompute: the cross product weights the face by its area.
    return Vector3::Cross(b - a, c - a);
}

// Brings the whole face cache up to date. Update recomputes just the faces around moved vertices
// and takes the rest from here, so this has to run before the first partial update. Faces with a
// bad index keep their zero normal from Build.
void NormalPatch::RefreshFaces(const std::vector<Vector3>& vertices) {
    const size_t n = vertices.size();
    const std::vector<int>& tri = *triangles_;
    for (size_t f = 0; f < faceNormal_.size(); ++f) {
        const size_t t = f * 3;
        const bool valid = tri[t] >= 0 && tri[t + 1] >= 0 && tri[t + 2] >= 0 &&
                           static_cast<size_t>(tri[t]) < n && static_cast<size_t>(tri[t + 1]) < n &&
                           static_cast<size_t>(tri[t + 2]) < n;
        if (valid) faceNormal_[f] = FaceNormal(vertices, static_cast<int>(f));
    }
}

// Refreshes the face cache, then rebuilds each vertex normal from it and compares bits. True means
// partial updates may start from the normals the mesh has now.
bool NormalPatch::MatchesFullRecompute(const std::vector<Vector3>& vertices,
                                       const std::vector<Vector3>& normals) {
    RefreshFaces(vertices);
    if (normals.size() != vertices.size()) return false;
    for (size_t v = 0; v < vertices.size(); ++v) {
        Vector3 sum;
        for (int k = start_[v]; k < start_[v + 1]; ++k)
            sum += faceNormal_[static_cast<size_t>(faces_[static_cast<size_t>(k)])];
        if (!SameBits(sum.normalized(), normals[v])) return false;
    }
    return true;
}

namespace {
// Vector3::normalized over separate per-axis arrays, many at once, with its bits.
[[gnu::noinline]] void NormalizeAll(float* __restrict x, float* __restrict y, float* __restrict z, size_t n) {
    for (size_t i = 0; i < n; ++i) {
        const float m = std::sqrt(x[i] * x[i] + y[i] * y[i] + z[i] * z[i]);
        // A sum no longer than 1e-5 becomes the zero vector. The divisions run for it too and Pick
        // drops their result, which keeps the loop free of branches.
        const bool ok = m > 1e-5f;
        const float nx = x[i] / m, ny = y[i] / m, nz = z[i] / m;
        x[i] = Pick(ok, nx, 0.0f);
        y[i] = Pick(ok, ny, 0.0f);
        z[i] = Pick(ok, nz, 0.0f);
    }
}
}  // namespace

// Recomputes the normals that moved vertices can affect: their own and those of every corner
// sharing a face with them. It collects that patch, refreshes its faces, then sums faces per
// vertex. lo and hi receive the index range written; an empty patch gives the vertex count and -1.
void NormalPatch::Update(const std::vector<Vector3>& vertices, std::vector<Vector3>& normals,
                         const int* moved, size_t count, int& lo, int& hi) {
    const std::vector<int>& tri = *triangles_;
    // Eased steps often move the same vertices again, so an unchanged list reuses the collected
    // faces and corners and just the positions are read anew.
    const bool same =
        patchValid_ && patchMoved_.size() == count && std::equal(moved, moved + count, patchMoved_.begin());
    if (!same) {
        // Byte-sized marks keep the tables small; they start over every 255 patches.
        if (++stamp_ == 0) {
            std::fill(faceStamp_.begin(), faceStamp_.end(), 0);
            std::fill(vertexStamp_.begin(), vertexStamp_.end(), 0);
            stamp_ = 1;
        }
        const uint8_t mark = stamp_;
        uint8_t* faceMark = faceStamp_.data();
        uint8_t* vertexMark = vertexStamp_.data();
        const int* start = start_.data();
        const int* faces = faces_.data();
        const int* t = tri.data();
        int* patchFaces = patchFaces_.data();
        int* patchCorners = patchCorners_.data();
        int* patchVertices = patchVertices_.data();
        size_t nf = 0, nv = 0;
        // These bounds hide the parameters of the same names. They are stored with the patch, so a
        // reused patch can report them too.
        int lo = static_cast<int>(vertices.size()), hi = -1;
        for (size_t m = 0; m < count; ++m) {
            const int v = moved[m];
            for (int k = start[v]; k < start[v + 1]; ++k) {
                const int f = faces[k];
                if (faceMark[f] == mark) continue;
                faceMark[f] = mark;
                const int* corners = t + static_cast<size_t>(f) * 3;
                patchFaces[nf] = f;
                for (int c = 0; c < 3; ++c) {
                    const int corner = corners[c];
                    patchCorners[nf * 3 + static_cast<size_t>(c)] = corner;
                    if (vertexMark[corner] == mark) continue;
                    vertexMark[corner] = mark;
                    patchVertices[nv++] = corner;
                    lo = std::min(lo, corner);
                    hi = std::max(hi, corner);
                }
                ++nf;
            }
        }
        patchFaceCount_ = nf;
        patchVertexCount_ = nv;
        lo_ = lo;
        hi_ = hi;
        patchMoved_.assign(moved, moved + count);
        patchValid_ = true;
    }
    const Vector3* v = vertices.data();
    const int* corner = patchCorners_.data();
    Vector3* faceNormal = faceNormal_.data();
    for (size_t i = 0; i < patchFaceCount_; ++i, corner += 3) {
        const Vector3 a = v[corner[0]], b = v[corner[1]], c = v[corner[2]];
        // As the mesh's recompute: the cross product weights the face by its area.
        faceNormal[patchFaces_[i]] = Vector3::Cross(b - a, c - a);
    }
    // sx_, sy_, sz_ have room for every vertex.
    const size_t p = patchVertexCount_;
    // Sums all faces around the vertex, also those outside the patch. With triangles 0 1 2 and 2 1
    // 3 and vertex 0 moved, the patch holds the first face and vertices 0, 1 and 2; the sums of 1
    // and 2 still add the second face from the cache.
    for (size_t i = 0; i < p; ++i) {
        const size_t v = static_cast<size_t>(patchVertices_[i]);
        Vector3 sum;
        for (int k = start_[v]; k < start_[v + 1]; ++k)
            sum += faceNormal_[static_cast<size_t>(faces_[static_cast<size_t>(k)])];
        sx_[i] = sum.x, sy_[i] = sum.y, sz_[i] = sum.z;
    }
    NormalizeAll(sx_.data(), sy_.data(), sz_.data(), p);
    for (size_t i = 0; i < p; ++i) normals[static_cast<size_t>(patchVertices_[i])] = {sx_[i], sy_[i], sz_[i]};
    lo = lo_;
    hi = hi_;
}

}  // namespace dent

using dent::MeshArrays;

// Rebuilds the index unless mesh, version, sizes and array addresses all match the last build.
// Values overwritten in place in original or target escape this check, so such a writer has to
// clear valid_, as the literal and scanning dents do. A radius of 0 keeps the earlier cell size.
void DeformableMesh::Prepare(MeshArrays a, float radius) {
    const size_t n = a.original.size();
    const bool inStep = valid_ && mesh_ == &a.mesh && version_ == a.mesh.version() && count_ == n &&
                        a.target.size() == n && static_cast<size_t>(a.mesh.vertexCount()) == n &&
                        originalData_ == a.original.data() && targetData_ == a.target.data();
    if (!inStep) Build(a, radius);
}

// Builds the index before it is needed. Without this call, the first indexed step that asks for
// normals recomputes them in full.
void DeformableMesh::Prime(MeshArrays a, float radius) {
    Prepare(a, radius);
    // Normals as the recompute leaves them need no full recompute at the first step.
    if (valid_) normalsFresh_ = normals_.MatchesFullRecompute(a.mesh.vertices(), a.mesh.normals());
}

void DeformableMesh::Build(MeshArrays a, float radius) {
    const auto& visible = a.mesh.vertices();
    const auto& original = a.original;
    const auto& target = a.target;
    const size_t n = original.size();
    mesh_ = &a.mesh;
    count_ = n;
    originalData_ = original.data();
    targetData_ = target.data();
    version_ = a.mesh.version();
    normalsFresh_ = false;
    // Arrays of different sizes leave the mesh without an index; indexed dents then return false
    // and indexed steps move nothing.
    valid_ = visible.size() == n && target.size() == n;
    if (!valid_) return;
    // About three cells across the dent radius.
    if (radius > 0) cell_ = radius / 3.0f;
    // Cells come from the undamaged positions, so dents do not force a new sort. A dent radius of
    // 0.75 gives cells of 0.25.
    grid_.Build(original, cell_);
    normals_.Build(a.mesh.triangles(), n);
    for (auto* axis : {&vx_, &vy_, &vz_, &tx_, &ty_, &tz_, &ox_, &oy_, &oz_}) axis->resize(n);
    // Scratch sized now: the first crash should not pay for it.
    away_.resize(n);
    moved_.assign(n, 0);
    moved_.clear();
    const size_t cells = static_cast<size_t>(grid_.cellCount());
    movingCells_.Reset(cells);
    damagedCells_.Reset(cells);
    movingList_.assign(n, 0);
    damagedList_.assign(n, 0);
    movingListValid_ = damagedListValid_ = false;
    for (size_t i = 0; i < n; ++i) {
        const int v = static_cast<int>(i);
        // The coordinate copies are ordered by slot k, not by vertex i, so a run of neighbouring
        // cells is one contiguous stretch of the arrays.
        const size_t k = static_cast<size_t>(grid_.slot(v));
        vx_[k] = visible[i].x, vy_[k] = visible[i].y, vz_[k] = visible[i].z;
        tx_[k] = target[i].x, ty_[k] = target[i].y, tz_[k] = target[i].z;
        ox_[k] = original[i].x, oy_[k] = original[i].y, oz_[k] = original[i].z;
        // A -0 turns into +0 the first time a step moves it, as in the scanning passes.
        const bool negZero = dent::HasNegativeZero(visible[i]) || dent::HasNegativeZero(target[i]);
        if (negZero || !dent::SameValue(visible[i], target[i])) movingCells_.Insert(grid_.cellOf(v));
        // Damaged is the wider set: a vertex standing on its dented target no longer moves, yet
        // Repair still has to bring it home.
        if (negZero || !dent::SameBits(target[i], visible[i]) || !dent::SameValue(visible[i], original[i]))
            damagedCells_.Insert(grid_.cellOf(v));
        // Reach covers both positions because one grid serves both searches: Nearest looks among
        // visible vertices, a dent among targets.
        grid_.Reach(v, std::max(dent::SqrDistance(visible[i], original[i]),
                                dent::SqrDistance(target[i], original[i])));
    }
}

// Closes a step by updating normals, the change mark and bounds. With indexed set, moved_ has to
// list every vertex that moved and the coordinate copies have to be current.
void DeformableMesh::Finish(MeshArrays a, const Step& s, int lo, int hi, bool indexed) {
    if (s.normals) {
        if (!indexed) {
            a.mesh.RecalculateNormals();
        } else if (!normalsFresh_ || a.mesh.normals().size() != a.mesh.vertices().size()) {
            // Once after the bookkeeping was rebuilt or normals were skipped: all of them.
            a.mesh.RecalculateNormals();
            // The mesh's own recompute does not fill the face cache, which partial updates from
            // the next step on depend on.
            normals_.RefreshFaces(a.mesh.vertices());
            normalsFresh_ = true;
        } else if (!moved_.empty()) {
            int nlo = 0, nhi = -1;
            normals_.Update(a.mesh.vertices(), a.mesh.MutableNormals(), moved_.data(), moved_.size(), nlo,
                            nhi);
            // Normals also change on neighbours that did not move, so the range grows to include
            // them. A moved vertex in no triangle yields an empty patch, whose bounds leave lo and
            // hi as they were.
            lo = std::min(lo, nlo);
            hi = std::max(hi, nhi);
        }
    } else if (hi >= lo) {
        normalsFresh_ = false;
    }
    // One new version for the vertices and the normals that changed.
    if (hi >= lo) a.mesh.MarkChanged(lo, hi - lo + 1);
    if (s.bounds) a.mesh.RecalculateBounds();
    // Read last, after the calls above that may change it; a stale number would make the next
    // Prepare rebuild the whole index.
    version_ = a.mesh.version();
    // A scanning pass leaves the bookkeeping behind.
    if (!indexed) valid_ = false;
}

// Dents target vertices and leaves the visible ones to Deform. True means the nearest visible
// vertex lies within c.radius in world space, not that a target moved, since targets are tested
// separately in local space.
bool DeformableMesh::Dent(MeshArrays a, const Transform& meshTransform, const Transform& car,
                          const Contact& c, DentPass pass) {
    if (pass == DentPass::Literal) {
        if (Vector3::Distance(c.point, dent::NearestVertex(meshTransform, a.mesh, c.point)) > c.radius)
            return false;
        LiteralDent(a, meshTransform, car, c);
        return true;
    }
    const bool indexed = pass == DentPass::Indexed && !a.target.empty();
    Vector3 nearest;
    if (!indexed) {
        nearest = dent::NearestVertex(meshTransform, a.mesh, c.point);
    } else {
        Prepare(a, c.radius);
        if (!valid_) return false;
        // Only vertices that can lie within the radius in world space matter.
        const Vector3 s = meshTransform.lossyScale();
        const float minScale = std::min({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
        // A vertex within the radius in world space is at most radius / minScale away locally. A
        // radius of 0.75 at a scale of 0.5 gives 1.5, widened to 1.5016 for rounding. Near zero
        // scale the division would blow up, so the search is unlimited.
        const float cutoff = minScale > 1e-6f ? c.radius / minScale * 1.001f + 1e-4f : Mathf::Infinity;
        const int at = grid_.Nearest(vx_.data(), vy_.data(), vz_.data(),
                                     meshTransform.InverseTransformPoint(c.point), cutoff);
        if (at < 0) return false;
        nearest = meshTransform.TransformPoint(a.mesh.vertices()[static_cast<size_t>(at)]);
    }
    if (Vector3::Distance(c.point, nearest) > c.radius) return false;

    // One conversion for every vertex: taking a car-space point to the world,
    // adding the offset and coming back adds the offset turned into car space.
    const dent::DentShape shape(meshTransform.InverseTransformPoint(c.point), c.radius, c.amount,
                                car.InverseTransformVector(c.direction * (c.multiplier / 10.0f)),
                                c.maximumDamage);
    auto& target = a.target;
    const auto& original = a.original;
    if (!indexed) {
        for (size_t j = 0; j < target.size(); ++j) {
            Vector3& v = target[j];
            const Vector3 o = original[j];
            if (!((shape.point - v).sqrMagnitude() <= shape.outerSq)) continue;
            const float away = dent::DentFalloff(v.x, v.y, v.z, o.x, o.y, o.z, shape);
            if (away >= 0) dent::DentLimit(v.x, v.y, v.z, o.x, o.y, o.z, away, shape);
        }
        valid_ = false;
        return true;
    }
    grid_.ForEachRun(shape.point, dent::GrownRadius(c.radius),
                     [&](int firstCell, int endCell) { DentRun(firstCell, endCell, shape, target); });
    return true;
}

namespace {
// The falloff over slots first .. end - 1 of separate per-axis arrays, many at
// once (kept apart from its caller so the compiler keeps knowing they do not
// overlap), eight at a time where the processor has AVX2 (same bits: no fused
// multiply-adds, square roots and divisions rounded alike).
#if defined(__clang__)
// clang makes every clone out of line itself, and refuses the two attributes together.
#define DW_FALLOFF_CLONES [[gnu::target_clones("avx2", "default")]]
#else
#define DW_FALLOFF_CLONES [[gnu::noinline, gnu::target_clones("avx2", "default")]]
#endif
DW_FALLOFF_CLONES void FalloffSlots(float* __restrict x, float* __restrict y, float* __restrict z,
                                    const float* __restrict ox, const float* __restrict oy,
                                    const float* __restrict oz, float* __restrict away, int first, int end,
                                    const dent::DentShape& shape) {
    // A local copy, because through the reference each write to away might change the shape's
    // floats as far as the compiler knows, forcing it to read them again.
    const dent::DentShape s = shape;
    for (int k = first; k < end; ++k) away[k] = dent::DentFalloff(x[k], y[k], z[k], ox[k], oy[k], oz[k], s);
}
}  // namespace

// Works in two passes: the falloff for all slots of the run at once, then the branching work for
// the vertices found inside, those whose falloff is not negative. endCell is exclusive.
void DeformableMesh::DentRun(int firstCell, int endCell, const dent::DentShape& shape,
                             std::vector<Vector3>& target) {
    float* x = tx_.data();
    float* y = ty_.data();
    float* z = tz_.data();
    const float* ox = ox_.data();
    const float* oy = oy_.data();
    const float* oz = oz_.data();
    float* away = away_.data();
    FalloffSlots(x, y, z, ox, oy, oz, away, grid_.slotsFrom(firstCell), grid_.slotsFrom(endCell), shape);
    // The few vertices inside: the limit, their place in the owner's array,
    // and the cells they mark as moving and damaged, with their reach.
    float rowReach = -1;
    for (int c = firstCell; c < endCell; ++c) {
        float reach = -1;
        for (int k = grid_.slotsFrom(c); k < grid_.slotsFrom(c + 1); ++k) {
            if (away[k] < 0) continue;
            const float d = dent::DentLimit(x[k], y[k], z[k], ox[k], oy[k], oz[k], away[k], shape);
            // The slot copies and the owner's array hold the same targets and have to change
            // together, or Deform and the next dent would disagree.
            target[static_cast<size_t>(grid_.vertexAt(k))] = {x[k], y[k], z[k]};
            reach = std::max(reach, d);
        }
        if (reach < 0) continue;
        grid_.ReachCell(c, reach);
        movingCells_.Insert(c);
        damagedCells_.Insert(c);
        movingListValid_ = damagedListValid_ = false;
        rowReach = std::max(rowReach, reach);
    }
    // ReachRow gets just the run's first cell, which is enough as long as a run stays within one
    // row.
    if (rowReach >= 0) grid_.ReachRow(firstCell, rowReach);
}

// Fills list with the vertices for which off is true; off takes a vertex index, not a slot. Cells
// that yield none leave the set until a new dent marks them again. The list follows cells, so its
// indices need not ascend.
template <class F>
void DeformableMesh::GatherFromCells(dent::IndexSet& cells, std::vector<int>& list, F&& off) {
    list.clear();
    cells.Retain([&](int c) {
        const size_t before = list.size();
        for (int k = grid_.slotsFrom(c); k < grid_.slotsFrom(c + 1); ++k)
            if (off(static_cast<size_t>(grid_.vertexAt(k)))) list.push_back(grid_.vertexAt(k));
        return list.size() > before;
    });
}

// Steps visible vertices toward their targets, which stay put. The indexed way walks movingList_,
// so the work shrinks as vertices arrive.
void DeformableMesh::Deform(MeshArrays a, const Step& s, DentPass pass) {
    if (pass == DentPass::Literal) {
        bool unused = true;
        LiteralStep(a, s, false, 0, unused);
        return;
    }
    auto& visible = a.mesh.MutableVertices();
    const auto& target = a.target;
    if (pass == DentPass::CarSpaceScan) {
        for (size_t j = 0; j < visible.size(); ++j)
            visible[j] = dent::StepToward(visible[j], target[j], s.eased, s.k);
        Finish(a, s, 0, static_cast<int>(visible.size()) - 1, false);
        return;
    }
    Prepare(a, 0);
    if (!valid_) return;
    // The vertices off their target, gathered from the moving cells after a
    // dent (cells that no longer hold one drop out).
    if (!movingListValid_) {
        GatherFromCells(movingCells_, movingList_, [&](size_t u) {
            return !dent::SameValue(visible[u], target[u]) || dent::HasNegativeZero(visible[u]);
        });
        movingListValid_ = true;
    }
    // Copied before the loop shortens movingList_: the normals update needs every vertex that
    // moved in this step, also those that arrive in it.
    moved_ = movingList_;
    int lo = static_cast<int>(visible.size()), hi = -1;
    size_t keep = 0;
    for (int j : moved_) {
        const size_t u = static_cast<size_t>(j);
        const Vector3 to = target[u];
        const Vector3 now = dent::StepToward(visible[u], to, s.eased, s.k);
        visible[u] = now;
        const size_t k = static_cast<size_t>(grid_.slot(j));
        // Keeps the copy that Nearest searches in step. Reach needs no update: while s.k lies
        // between 0 and 1, the vertex moves between two places it already covers.
        vx_[k] = now.x, vy_[k] = now.y, vz_[k] = now.z;
        lo = std::min(lo, j);
        hi = std::max(hi, j);
        // Writes each entry but advances past it just when the vertex is still off its target,
        // packing the list in place: 4, 7, 9 becomes 4, 9 when 7 arrives.
        movingList_[keep] = j;
        keep += !dent::SameValue(now, to) || dent::HasNegativeZero(now);
    }
    movingList_.resize(keep);
    Finish(a, s, lo, hi, true);
}

// Steps visible vertices toward the undamaged ones and sets each target to the same place, so no
// dent is left for Deform to resume. Returns true when every vertex stepped ends nearer than done
// to its home.
bool DeformableMesh::Repair(MeshArrays a, const Step& s, float done, DentPass pass) {
    bool repaired = true;
    if (pass == DentPass::Literal) {
        LiteralStep(a, s, true, done, repaired);
        return repaired;
    }
    auto& visible = a.mesh.MutableVertices();
    auto& target = a.target;
    const auto& original = a.original;
    const auto step = [&](size_t u) {
        const Vector3 c = dent::StepToward(visible[u], original[u], s.eased, s.k);
        visible[u] = c;
        target[u] = c;
        if (Vector3::Distance(c, original[u]) >= done) repaired = false;
        return c;
    };
    if (pass == DentPass::CarSpaceScan) {
        for (size_t j = 0; j < visible.size(); ++j) step(j);
        Finish(a, s, 0, static_cast<int>(visible.size()) - 1, false);
        return repaired;
    }
    Prepare(a, 0);
    if (!valid_) return repaired;
    // The vertices not yet back home, gathered from the damaged cells after
    // a dent (cells that no longer hold one drop out).
    if (!damagedListValid_) {
        // A vertex whose visible place is home still counts when its target is dented, otherwise
        // that dent would appear after the repair.
        GatherFromCells(damagedCells_, damagedList_, [&](size_t u) {
            return !dent::SameBits(target[u], visible[u]) || !dent::SameValue(visible[u], original[u]) ||
                   dent::HasNegativeZero(visible[u]);
        });
        damagedListValid_ = true;
    }
    moved_ = damagedList_;
    int lo = static_cast<int>(visible.size()), hi = -1;
    size_t keep = 0;
    for (int j : moved_) {
        const size_t u = static_cast<size_t>(j);
        const Vector3 now = step(u);
        const size_t k = static_cast<size_t>(grid_.slot(j));
        vx_[k] = tx_[k] = now.x;
        vy_[k] = ty_[k] = now.y;
        vz_[k] = tz_[k] = now.z;
        lo = std::min(lo, j);
        hi = std::max(hi, j);
        damagedList_[keep] = j;
        // Judged by exact equality, not by done: with done at 0.002, a vertex 0.001 from home
        // counts as repaired but stays listed for the next step.
        keep += !dent::SameValue(now, original[u]) || dent::HasNegativeZero(now);
    }
    damagedList_.resize(keep);
    // Targets now equal the visible vertices: only a -0 can still be moving.
    movingListValid_ = false;
    // Marks and reach are dropped once the last vertex is home. Until then the reach may be larger
    // than needed, which costs extra cells to visit but misses no vertex.
    if (damagedList_.empty()) damagedCells_.Clear();
    if (damagedList_.empty()) grid_.ClearReach();
    Finish(a, s, lo, hi, true);
    return repaired;
}

namespace {
// The prop's push of one vertex; false when it lies outside the radius.
bool PushVertex(Vector3& v, Vector3 hit, Vector3 centre, float radius, float strength) {
    // The push is strongest at the hit point and fades to nothing at the rim: with radius 0.5,
    // strength 0.2 and distance 0.1 the vertex moves 0.2 * 0.4 = 0.08 toward centre.
    const float distance = (hit - v).magnitude();
    if (!(distance < radius)) return false;
    const Vector3 direction = (centre - v).normalized();
    v += direction * strength * (radius - distance);
    return true;
}
}  // namespace

// Moves the visible vertices at once and leaves the targets alone, so a later Deform draws them
// back toward their targets. hit and centre have to be in the mesh's local space, as they are
// compared with its vertices directly.
void DeformableMesh::PushToward(MeshArrays a, Vector3 hit, Vector3 centre, float radius, float strength,
                                DentPass pass) {
    const size_t n = a.mesh.vertices().size();
    const Step normals{false, 1, true, false};
    if (pass == DentPass::Literal || a.original.size() != n || a.target.size() != n) {
        PushLiteral(a.mesh, hit, centre, radius, strength);
        valid_ = false;
        return;
    }
    auto& visible = a.mesh.MutableVertices();
    if (pass == DentPass::CarSpaceScan) {
        for (Vector3& v : visible) PushVertex(v, hit, centre, radius, strength);
        Finish(a, normals, 0, static_cast<int>(n) - 1, false);
        return;
    }
    Prepare(a, radius);
    if (!valid_) return;
    moved_.clear();
    int lo = static_cast<int>(n), hi = -1;
    grid_.ForEachRun(hit, dent::GrownRadius(radius), [&](int firstCell, int endCell) {
        for (int c = firstCell; c < endCell; ++c) {
            for (int k = grid_.slotsFrom(c); k < grid_.slotsFrom(c + 1); ++k) {
                // Cells are fixed by the undamaged position, so a vertex pushed here cannot turn
                // up again in a later cell.
                const int j = grid_.vertexAt(k);
                const size_t u = static_cast<size_t>(j);
                if (!PushVertex(visible[u], hit, centre, radius, strength)) continue;
                const size_t slot = static_cast<size_t>(k);
                vx_[slot] = visible[u].x, vy_[slot] = visible[u].y, vz_[slot] = visible[u].z;
                // Unlike a step toward a target, a push can carry the vertex past the recorded
                // reach, so it is reported here.
                grid_.Reach(j, dent::SqrDistance(visible[u], a.original[u]));
                movingCells_.Insert(c);
                damagedCells_.Insert(c);
                movingListValid_ = damagedListValid_ = false;
                moved_.push_back(j);
                lo = std::min(lo, j);
                hi = std::max(hi, j);
            }
        }
    });
    Finish(a, normals, lo, hi, true);
}

// ---------------------------------------------------------------- the literal reference

void DeformableMesh::PushLiteral(Mesh& mesh, Vector3 hit, Vector3 centre, float radius, float strength) {
    std::vector<Vector3> vertices = mesh.vertices();
    for (Vector3& v : vertices) PushVertex(v, hit, centre, radius, strength);
    mesh.SetVertices(std::move(vertices));
    mesh.RecalculateNormals();
}

void DeformableMesh::LiteralDent(MeshArrays a, const Transform& meshTransform, const Transform& car,
                                 const Contact& c) {
    auto& target = a.target;
    const auto& original = a.original;
    const Vector3 point = meshTransform.InverseTransformPoint(c.point);
    for (size_t j = 0; j < target.size(); ++j) {
        Vector3& v = target[j];
        const float distanceToVert = (point - v).magnitude();
        if (!(distanceToVert <= c.radius)) continue;
        // Linear falloff: an amount of 0.4 with radius 0.8 and distance 0.2 leaves 0.4 - 0.25 *
        // 0.4 = 0.3, and a multiplier of 1 turns that into an offset of 0.03.
        const float damage = c.amount - Mathf::Clamp01(distanceToVert / c.radius) * c.amount;
        const Vector3 offset = c.direction * damage * (c.multiplier / 10.0f);
        // The vertex is taken as a point in the car's space.
        v = car.InverseTransformPoint(car.TransformPoint(v) + offset);
        // Shortens the offset from home to the limit and keeps its direction: 0.8 away with a
        // limit of 0.5 ends 0.5 away.
        if (c.maximumDamage > 0 && (v - original[j]).magnitude() > c.maximumDamage)
            v = original[j] + (v - original[j]).normalized() * c.maximumDamage;
    }
    valid_ = false;
}

// Serves both directions: toward the targets when deforming, toward the undamaged vertices when
// repairing, where repaired turns false if a vertex is still done or more away. The chosen array
// needs an entry for every mesh vertex.
void DeformableMesh::LiteralStep(MeshArrays a, const Step& s, bool repair, float done, bool& repaired) {
    const auto& to = repair ? a.original : a.target;
    std::vector<Vector3> vertices = a.mesh.vertices();
    for (size_t j = 0; j < vertices.size(); ++j) {
        Vector3 delta = to[j] - vertices[j];
        // An eased step covers the share k of what is left: with k at 0.25, a vertex 1 away moves
        // 0.25, then 0.1875.
        if (s.eased) delta = delta * s.k;
        vertices[j] = vertices[j] + delta;
        if (repair && Vector3::Distance(vertices[j], to[j]) >= done) repaired = false;
    }
    // Has to come before SetVertices, which is handed the vector by move.
    if (repair) a.target = vertices;
    a.mesh.SetVertices(std::move(vertices));
    if (s.normals) a.mesh.RecalculateNormals();
    if (s.bounds) a.mesh.RecalculateBounds();
    valid_ = false;
}

#pragma once
// The dent kernel of one deformable mesh, shared by cars and props: contacts
// move its target vertices, the visible vertices follow them step by step (or
// run back to the undamaged ones in a repair), and the normals follow the
// vertices that moved. The owner keeps the vertex arrays (they are its data);
// the kernel keeps the bookkeeping that lets a dent touch only the vertices
// near it: a grid over the undamaged vertices, a copy of the targets laid out
// in grid order for the dent loop, and the lists of vertices still moving and
// still damaged.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <vector>

#include "damage/DentPass.h"
#include "platform/Math.h"

class Mesh;
class Transform;

namespace dent {

// The arrays one mesh deforms with.
struct MeshArrays {
    Mesh& mesh;                            // the visible vertices
    const std::vector<Vector3>& original;  // undamaged, in the mesh's space
    std::vector<Vector3>& target;          // where the visible ones are going
};

// One contact's dent in the mesh's space, ready for the per-vertex loop.
struct DentShape {
    Vector3 point;
    float radius = 0;
    float amount = 0;
    // The offset per unit of amount, already in car space.
    Vector3 push;
    // 0 or less: no limit.
    float maximumDamage = 0;
    // Derived: a squared distance beyond which no vertex passes the exact
    // radius test, 1 / radius, and the squared limit.
    float outerSq = 0, inverseRadius = 0, maximumSq = 0;

    DentShape(Vector3 point, float radius, float amount, Vector3 push, float maximumDamage);
};

// a if c, else b, without a branch (a plain ?: here keeps compilers from
// running the dent loop over several vertices at once).
inline float Pick(bool c, float a, float b) {
    const uint32_t m = 0u - static_cast<uint32_t>(c);
    return std::bit_cast<float>((std::bit_cast<uint32_t>(a) & m) | (std::bit_cast<uint32_t>(b) & ~m));
}

// The falloff for one vertex (x, y, z) with undamaged place (ox, oy, oz):
// full amount at the contact, falling linearly to 0 at the radius. Returns
// the squared distance of the new place from the undamaged one, or -1 (the
// vertex untouched) when it lies outside the radius. Shared by the scanning
// and the indexed pass so they give the same bits, and written without
// branches on the data so the indexed pass runs it over many vertices at once.
inline float DentFalloff(float& x, float& y, float& z, float ox, float oy, float oz, const DentShape& s) {
    const float vx = x, vy = y, vz = z;
    const float dx = s.point.x - vx, dy = s.point.y - vy, dz = s.point.z - vz;
    const float distance = std::sqrt(dx * dx + dy * dy + dz * dz);
    const float t = distance * s.inverseRadius;
    const float here = s.amount - Pick(t > 1.0f, 1.0f, Pick(t < 0.0f, 0.0f, t)) * s.amount;
    const float nx = vx + s.push.x * here, ny = vy + s.push.y * here, nz = vz + s.push.z * here;
    const float ex = nx - ox, ey = ny - oy, ez = nz - oz;
    const bool inside = distance <= s.radius;
    x = Pick(inside, nx, vx);
    y = Pick(inside, ny, vy);
    z = Pick(inside, nz, vz);
    return Pick(inside, ex * ex + ey * ey + ez * ez, -1.0f);
}

// The limit after the falloff (`away` its result): a vertex now farther than
// maximumDamage from its undamaged place goes exactly that far, along
// undamaged -> new. Returns the squared distance it keeps.
inline float DentLimit(float& x, float& y, float& z, float ox, float oy, float oz, float away,
                       const DentShape& s) {
    if (!(s.maximumDamage > 0 && away > s.maximumSq)) return away;
    const float f = s.maximumDamage / std::sqrt(away);
    x = ox + (x - ox) * f;
    y = oy + (y - oy) * f;
    z = oz + (z - oz) * f;
    return s.maximumSq;
}

// One deformation or repair move toward `to`; eased moves take the fraction k of the way.
inline Vector3 StepToward(Vector3 current, Vector3 to, bool eased, float k) {
    Vector3 delta = to - current;
    if (eased) delta = delta * k;
    return current + delta;
}

// The mesh vertex nearest a world point, in world space (the first of equals
// wins; an empty mesh gives the mesh's origin): every vertex scanned.
Vector3 NearestVertex(const Transform& meshTransform, const Mesh& mesh, Vector3 worldPoint);

// A set of indices (grid cells here): a flat list and a membership byte each.
class IndexSet {
public:
    void Reset(size_t n) {
        in_.assign(n, 0);
        list_.assign(n, 0);
        count_ = 0;
    }
    void Insert(int i) {
        uint8_t& in = in_[static_cast<size_t>(i)];
        if (in) return;
        in = 1;
        list_[count_++] = i;
    }
    // Calls keep(i) for every member, in order, and keeps those for which it holds.
    template <class F>
    void Retain(F&& keep) {
        size_t w = 0;
        for (size_t r = 0; r < count_; ++r) {
            const int i = list_[r];
            if (keep(i))
                list_[w++] = i;
            else
                in_[static_cast<size_t>(i)] = 0;
        }
        count_ = w;
    }
    bool empty() const { return count_ == 0; }
    void Clear() {
        for (size_t r = 0; r < count_; ++r) in_[static_cast<size_t>(list_[r])] = 0;
        count_ = 0;
    }

private:
    std::vector<uint8_t> in_;
    std::vector<int> list_;
    size_t count_ = 0;
};

// The normals around moved vertices, with the full recompute's bits: the
// triangles touching the moved vertices and the vertices at their corners,
// worked out once for a set of moved vertices, and a normal kept for every
// triangle, those around the moved vertices computed anew (once) each step.
class NormalPatch {
public:
    // The mesh's triangles (out-of-range ones left out, as the recompute does).
    void Build(const std::vector<int>& triangles, size_t vertexCount);
    // Every triangle normal from the vertices as they are now.
    void RefreshFaces(const std::vector<Vector3>& vertices);
    // The triangle normals refreshed; whether `normals` hold exactly what the
    // full recompute would give for these vertices.
    bool MatchesFullRecompute(const std::vector<Vector3>& vertices, const std::vector<Vector3>& normals);
    // The normals around moved[0 .. count - 1] after they moved; the patch
    // is worked out again only when the moved vertices are not the last ones.
    // lo .. hi: the span of vertices whose normals were written.
    void Update(const std::vector<Vector3>& vertices, std::vector<Vector3>& normals, const int* moved,
                size_t count, int& lo, int& hi);

private:
    Vector3 FaceNormal(const std::vector<Vector3>& vertices, int face) const;
    const std::vector<int>* triangles_ = nullptr;
    // Vertex v's triangles, ascending: faces_[start_[v] .. start_[v + 1]).
    std::vector<int> start_, faces_;
    std::vector<Vector3> faceNormal_;
    std::vector<uint8_t> faceStamp_, vertexStamp_;
    uint8_t stamp_ = 0;
    // The patch for the moved vertices patchMoved_: its triangles and vertices, and their span.
    std::vector<int> patchMoved_;
    bool patchValid_ = false;
    // Room for the largest patch; the first counts are in use.
    std::vector<int> patchFaces_, patchCorners_, patchVertices_;
    size_t patchFaceCount_ = 0, patchVertexCount_ = 0;
    int lo_ = 0, hi_ = -1;
    std::vector<float> sx_, sy_, sz_;
};

// A uniform grid over the undamaged vertices. Its cells lie in rows along x,
// one flat array of vertex slots with an offset per cell, so the cells of a
// row make one run of slots. A vertex keeps the cell of its undamaged place;
// each row knows how far its vertices have moved from home at most (its
// reach), so a query takes a row's run only as far as the query, grown by
// that reach, goes. Vertices outside the box count in the nearest edge cell.
class HomeGrid {
public:
    // Sorts the vertices into cells; slot(i) then gives each vertex's place.
    void Build(const std::vector<Vector3>& home, float cell);
    int slot(int i) const { return slotOf_[static_cast<size_t>(i)]; }
    int cellOf(int i) const { return cellOf_[static_cast<size_t>(i)]; }
    int slotsFrom(int cell) const { return start_[static_cast<size_t>(cell)]; }
    int cellCount() const { return static_cast<int>(start_.size()) - 1; }
    int vertexAt(int slot) const { return items_[static_cast<size_t>(slot)]; }
    // Vertex i now lies sqrt(distanceSq) from its undamaged place.
    void Reach(int i, float distanceSq) {
        ReachCell(cellOf(i), distanceSq);
        ReachRow(cellOf(i), distanceSq);
    }
    // A vertex of the cell now lies sqrt(distanceSq) from home; and one of the cell's row.
    void ReachCell(int cell, float distanceSq) {
        float& r = cellReachSq_[static_cast<size_t>(cell)];
        r = std::max(r, distanceSq);
    }
    void ReachRow(int cell, float distanceSq) {
        float& r = rowReachSq_[static_cast<size_t>(cell / dims_[0])];
        r = std::max(r, distanceSq);
        maxReachSq_ = std::max(maxReachSq_, distanceSq);
    }
    // Every vertex back home: nothing reaches out any more.
    void ClearReach();
    // Calls f(firstCell, endCell) for runs of cells in one row that hold
    // every vertex that may lie within `radius` of `centre`; each cell at most
    // once. A run's slots are slotsFrom(firstCell) .. slotsFrom(endCell).
    template <class F>
    void ForEachRun(Vector3 centre, float radius, F&& f) const;
    // The vertex whose position is nearest p (the lowest index among
    // equals), or -1 when none lies within cutoff; positions by slot, one
    // array per axis.
    int Nearest(const float* x, const float* y, const float* z, Vector3 p, float cutoff) const;
    bool empty() const { return items_.empty(); }

private:
    static int Coord(float offset, float invCell, int n) {
        const float f = offset * invCell;
        if (!(f >= 0)) return 0;  // NaN goes to 0
        if (f >= static_cast<float>(n - 1)) return n - 1;
        return static_cast<int>(f);  // f >= 0: truncation is floor
    }
    int CellIndex(int x, int y, int z) const { return (z * dims_[1] + y) * dims_[0] + x; }
    // Distance from v to the span of cell c along an axis (edge cells reach to infinity).
    float AxisGap(float v, int c, int axis) const {
        const float lo = c == 0 ? -Mathf::Infinity : min_[axis] + static_cast<float>(c) * cell_;
        const float hi =
            c == dims_[axis] - 1 ? Mathf::Infinity : min_[axis] + static_cast<float>(c + 1) * cell_;
        return v < lo ? lo - v : (v > hi ? v - hi : 0.0f);
    }
    // A reach grown for rounding.
    static float Grown(float reachSq) {
        return reachSq > 0 ? std::sqrt(reachSq) * (1 + 1e-4f) + 1e-5f : 0.0f;
    }

    Vector3 min_;
    float cell_ = 1, invCell_ = 1;
    int dims_[3] = {0, 0, 0};
    // Cell c holds slots start_[c] .. start_[c + 1]; items_[slot] is the vertex.
    std::vector<int> start_, items_, slotOf_, cellOf_;
    // Squared reach of each cell, and the most of each row and of all.
    std::vector<float> cellReachSq_, rowReachSq_;
    float maxReachSq_ = 0;
    mutable std::vector<float> gapSq_;
};

template <class F>
void HomeGrid::ForEachRun(Vector3 centre, float radius, F&& f) const {
    if (empty()) return;
    const float outer = radius + Grown(maxReachSq_);
    int lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
        lo[a] = Coord(centre[a] - outer - min_[a], invCell_, dims_[a]);
        hi[a] = Coord(centre[a] + outer - min_[a], invCell_, dims_[a]);
    }
    gapSq_.resize(static_cast<size_t>(hi[0] - lo[0] + 1));
    for (int x = lo[0]; x <= hi[0]; ++x) {
        const float g = AxisGap(centre.x, x, 0);
        gapSq_[static_cast<size_t>(x - lo[0])] = g * g;
    }
    const float innerSq = radius * radius;
    for (int z = lo[2]; z <= hi[2]; ++z) {
        const float gz = AxisGap(centre.z, z, 2);
        for (int y = lo[1]; y <= hi[1]; ++y) {
            const int row = z * dims_[1] + y;
            const float reach = radius + Grown(rowReachSq_[static_cast<size_t>(row)]);
            const float gy = AxisGap(centre.y, y, 1);
            const float gyz = gz * gz + gy * gy;
            if (!(gyz <= reach * reach)) continue;
            // The cells of the row that the query reaches, joined into runs.
            int runFirst = -1, runEnd = -1;
            for (int x = lo[0]; x <= hi[0]; ++x) {
                const int c = row * dims_[0] + x;
                const float g = gyz + gapSq_[static_cast<size_t>(x - lo[0])];
                if (!(g <= innerSq)) {
                    const float reachSq = cellReachSq_[static_cast<size_t>(c)];
                    if (!(reachSq > 0)) continue;
                    const float grown = radius + Grown(reachSq);
                    if (!(g <= grown * grown)) continue;
                }
                // Cells left out in between (with vertices) end the run.
                if (runFirst >= 0 && start_[static_cast<size_t>(c)] != start_[static_cast<size_t>(runEnd)]) {
                    f(runFirst, runEnd);
                    runFirst = -1;
                }
                if (runFirst < 0) runFirst = c;
                runEnd = c + 1;
            }
            if (runFirst >= 0) f(runFirst, runEnd);
        }
    }
}

}  // namespace dent

// The deformation state of one mesh. Every operation takes the owner's
// arrays; the bookkeeping is rebuilt whenever the mesh or the arrays changed
// behind the kernel's back (another writer, a scanning pass, new arrays).
class DeformableMesh {
public:
    // What one step does besides moving vertices.
    struct Step {
        bool eased = false;  // take the fraction k of the way (else all of it)
        float k = 1;
        bool normals = false;
        bool bounds = false;
    };
    // One contact's settings, as the owner's fields hold them.
    struct Contact {
        Vector3 point;      // world space
        Vector3 direction;  // world space, unit vector toward the car's (or prop's) position
        float radius = 0;
        float amount = 0;
        float multiplier = 1;  // used divided by 10
        float maximumDamage = 0;

        Contact(Vector3 point_, Vector3 centre, float radius_, float amount_, float multiplier_,
                float maximumDamage_)
            : point(point_),
              direction((centre - point_).normalized()),
              radius(radius_),
              amount(amount_),
              multiplier(multiplier_),
              maximumDamage(maximumDamage_) {}
    };

    // The mesh pass of one contact: when a visible vertex lies within the
    // radius of the contact (in world space), the target vertices around it
    // move along the direction, the vertices taken as points in the car's
    // space. False when the mesh was too far away.
    bool Dent(dent::MeshArrays a, const Transform& meshTransform, const Transform& car, const Contact& c,
              DentPass pass);
    // Deformation step: the visible vertices toward the targets.
    void Deform(dent::MeshArrays a, const Step& s, DentPass pass);
    // Repair step: the visible vertices toward the undamaged ones, the result
    // becoming the target. False while a vertex is still `done` or more away.
    bool Repair(dent::MeshArrays a, const Step& s, float done, DentPass pass);
    // The prop's dent: every visible vertex strictly within `radius` of `hit`
    // moves toward `centre` by strength × (radius − its distance); normals
    // follow. Both points in the mesh's space.
    void PushToward(dent::MeshArrays a, Vector3 hit, Vector3 centre, float radius, float strength,
                    DentPass pass);
    // The same push as the prop's rule reads: a copy of the vertices, written back whole.
    static void PushLiteral(Mesh& mesh, Vector3 hit, Vector3 centre, float radius, float strength);
    // Builds the bookkeeping now (at start-up, not in the frame of the first
    // crash), for dents of about this radius.
    void Prime(dent::MeshArrays a, float radius);

private:
    // Rebuilds the bookkeeping unless it is still in step with the arrays.
    void Prepare(dent::MeshArrays a, float radius);
    void Build(dent::MeshArrays a, float radius);
    // The indexed dent of cells firstCell .. endCell - 1 (one row).
    void DentRun(int firstCell, int endCell, const dent::DentShape& shape, std::vector<Vector3>& target);
    // The vertices of `cells` for which off(vertex) holds, into `list`; cells
    // that hold none drop out.
    template <class F>
    void GatherFromCells(dent::IndexSet& cells, std::vector<int>& list, F&& off);
    // The version and normals after a write of ours (moved_ moved).
    void Finish(dent::MeshArrays a, const Step& s, int lo, int hi, bool indexed);
    void LiteralDent(dent::MeshArrays a, const Transform& meshTransform, const Transform& car,
                     const Contact& c);
    void LiteralStep(dent::MeshArrays a, const Step& s, bool repair, float done, bool& repaired);

    const Mesh* mesh_ = nullptr;
    uint64_t version_ = 0;
    const Vector3* originalData_ = nullptr;
    const Vector3* targetData_ = nullptr;
    size_t count_ = 0;
    bool valid_ = false;
    // The mesh's normals are those the full recompute would give now, so a
    // recompute around the moved vertices is enough.
    bool normalsFresh_ = false;
    float cell_ = 0.25f;
    dent::HomeGrid grid_;
    dent::NormalPatch normals_;
    // Visible, target and undamaged vertices by grid slot, one array per axis.
    std::vector<float> vx_, vy_, vz_, tx_, ty_, tz_, ox_, oy_, oz_;
    // Per slot of the current run: DentFalloff's result.
    std::vector<float> away_;
    // Cells that may hold a vertex whose visible place differs from its
    // target, and those vertices exactly (gathered from the cells after a dent).
    dent::IndexSet movingCells_;
    std::vector<int> movingList_;
    bool movingListValid_ = false;
    // The same for vertices not yet visible == target (same bits) == undamaged.
    dent::IndexSet damagedCells_;
    std::vector<int> damagedList_;
    bool damagedListValid_ = false;
    // The vertices the last step moved.
    std::vector<int> moved_;
};

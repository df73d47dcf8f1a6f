#include "content/cars/CarMeshes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/Mesh.h"

namespace {
struct MeshData {
    std::vector<Vector3> vertices;
    std::vector<int> triangles;
    std::vector<Color> colors;

    std::shared_ptr<Mesh> Finish(const char* name, bool dynamic) {
        auto mesh = std::make_shared<Mesh>();
        mesh->name = name;
        mesh->SetVertices(std::move(vertices));
        mesh->SetTriangles(std::move(triangles));
        if (!colors.empty()) mesh->SetColors(std::move(colors));
        mesh->RecalculateNormals();
        mesh->RecalculateBounds();
        if (dynamic) mesh->MarkDynamic();
        return mesh;
    }
};

// Every triangle from `first` on wound to face away from `centre` (the parts
// are convex), so the normals point out.
void OrientOutward(MeshData& m, size_t first, Vector3 centre) {
    for (size_t t = first; t + 2 < m.triangles.size(); t += 3) {
        Vector3 a = m.vertices[m.triangles[t]], b = m.vertices[m.triangles[t + 1]],
                c = m.vertices[m.triangles[t + 2]];
        if (Vector3::Dot(Vector3::Cross(b - a, c - a), (a + b + c) / 3.0f - centre) < 0)
            std::swap(m.triangles[t + 1], m.triangles[t + 2]);
    }
}

struct RoundedBox {
    Vector3 center;  // of the box's floor
    Vector3 size;
    float radius = 0.1f;
    // Top of the box shrunk to these fractions of its width and length.
    float topWidth = 1, topLength = 1;
    // Colour of the side faces, and of the top and bottom.
    Color sideColor = Color::white();
    Color capColor = Color::white();
};

// Each face is a grid roughly `cell` apart; the grid points are pulled onto a
// box with rounded edges, then the top is tapered.
void AppendRoundedBox(MeshData& m, const RoundedBox& b, float cell) {
    const Vector3 half = b.size * 0.5f;
    const float r = std::min({b.radius, half.x, half.y, half.z});
    const Vector3 inner(half.x - r, half.y - r, half.z - r);
    // Face: normal axis n, and the two axes u, v spanning it.
    struct Face {
        int n, u, v;
        float sign;
    };
    const Face faces[6] = {{0, 2, 1, 1},  {0, 1, 2, -1}, {1, 0, 2, 1},
                           {1, 2, 0, -1}, {2, 1, 0, 1},  {2, 0, 1, -1}};
    const size_t firstTriangle = m.triangles.size();
    for (const Face& f : faces) {
        const int nu = std::max(2, static_cast<int>(std::ceil(b.size[f.u] / cell)));
        const int nv = std::max(2, static_cast<int>(std::ceil(b.size[f.v] / cell)));
        const int base = static_cast<int>(m.vertices.size());
        const bool side = f.n != 1;
        for (int j = 0; j <= nv; ++j) {
            for (int i = 0; i <= nu; ++i) {
                Vector3 q;
                q[f.n] = f.sign * half[f.n];
                q[f.u] = (-1.0f + 2.0f * i / nu) * half[f.u];
                q[f.v] = (-1.0f + 2.0f * j / nv) * half[f.v];
                Vector3 in(std::clamp(q.x, -inner.x, inner.x), std::clamp(q.y, -inner.y, inner.y),
                           std::clamp(q.z, -inner.z, inner.z));
                Vector3 p = in + (q - in).normalized() * r;
                const float t = (p.y + half.y) / b.size.y;  // 0 at the floor, 1 at the top
                p.x *= 1.0f + (b.topWidth - 1.0f) * t;
                p.z *= 1.0f + (b.topLength - 1.0f) * t;
                m.vertices.push_back(b.center + Vector3(p.x, p.y + half.y, p.z));
                m.colors.push_back(side ? b.sideColor : b.capColor);
            }
        }
        for (int j = 0; j < nv; ++j) {
            for (int i = 0; i < nu; ++i) {
                int a = base + j * (nu + 1) + i, c = a + nu + 1;
                m.triangles.insert(m.triangles.end(), {a, a + 1, c, a + 1, c + 1, c});
            }
        }
    }
    OrientOutward(m, firstTriangle, b.center + Vector3(0, half.y, 0));
}
}  // namespace

std::shared_ptr<Mesh> MakeCarBodyMesh(Vector3 size, float cell) {
    MeshData m;
    const float lowerHeight = size.y * 0.55f;
    const Color paint = Color::white();  // the material's colour paints it
    const Color glass(0.12f, 0.14f, 0.18f);
    AppendRoundedBox(m, {Vector3(0, 0, 0), Vector3(size.x, lowerHeight, size.z), 0.14f, 1, 1, paint, paint},
                     cell);
    // The cabin sits a little behind the middle and overlaps the lower body so
    // there is no gap when dents push them apart.
    const float overlap = 0.04f;
    AppendRoundedBox(m,
                     {Vector3(0, lowerHeight - overlap, -size.z * 0.06f),
                      Vector3(size.x * 0.86f, size.y - lowerHeight + overlap, size.z * 0.5f), 0.12f, 0.84f,
                      0.7f, glass, paint},
                     cell);
    return m.Finish("CarBody", true);
}

std::shared_ptr<Mesh> MakeWheelMesh(float radius, float width, int segments) {
    MeshData m;
    segments = std::max(segments, 6);
    const float hw = width * 0.5f;
    auto ring = [&](float x) {
        int base = static_cast<int>(m.vertices.size());
        for (int i = 0; i < segments; ++i) {
            float a = 2.0f * Mathf::PI * i / segments;
            m.vertices.push_back({x, std::cos(a) * radius, std::sin(a) * radius});
        }
        return base;
    };
    // Tread: its own rings so the caps keep flat normals.
    int l = ring(-hw), r = ring(hw);
    for (int i = 0; i < segments; ++i) {
        int n = (i + 1) % segments;
        m.triangles.insert(m.triangles.end(), {l + i, r + i, l + n, l + n, r + i, r + n});
    }
    for (int side = 0; side < 2; ++side) {
        float x = side ? hw : -hw;
        int rim = ring(x);
        int centre = static_cast<int>(m.vertices.size());
        m.vertices.push_back({x, 0, 0});
        for (int i = 0; i < segments; ++i) {
            int n = (i + 1) % segments;
            if (side)
                m.triangles.insert(m.triangles.end(), {centre, rim + n, rim + i});
            else
                m.triangles.insert(m.triangles.end(), {centre, rim + i, rim + n});
        }
    }
    OrientOutward(m, 0, Vector3::zero());
    m.colors.assign(m.vertices.size(), Color(0.1f, 0.1f, 0.1f));
    return m.Finish("Wheel", false);
}

std::shared_ptr<Mesh> MakeBoxMesh(Vector3 size) {
    MeshData m;
    AppendRoundedBox(m, {Vector3(0, -size.y * 0.5f, 0), size, 0, 1, 1, Color::white(), Color::white()},
                     std::max({size.x, size.y, size.z}));
    return m.Finish("Box", false);
}

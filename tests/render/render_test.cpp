// Render-side state: meshes, matrices, cameras, particles, trails, animation.
#include <algorithm>
#include <cmath>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/Animation.h"
#include "platform/Camera.h"
#include "platform/Gui.h"
#include "platform/Input.h"
#include "platform/LineRenderer.h"
#include "platform/Matrix4x4.h"
#include "platform/Mesh.h"
#include "platform/MeshRenderer.h"
#include "platform/Particles.h"
#include "platform/RenderSettings.h"
#include "platform/RenderTexture.h"
#include "platform/UI.h"
#include "tests/support/TestContext.h"

namespace {
// For world-space results a few float operations long. Checks that go through pixels or depend on
// frame length give their own, wider tolerance.
constexpr float kTol = 1e-3f;

// Compares axis by axis, so a failure shows which component is off. The checks do not stop the
// test, so the other axes are still reported.
void ExpectNear(Vector3 a, Vector3 b, float tol, const std::string& what) {
    EXPECT_NEAR(a.x, b.x, tol) << what;
    EXPECT_NEAR(a.y, b.y, tol) << what;
    EXPECT_NEAR(a.z, b.z, tol) << what;
}

// A bumpy n x n height field: every interior vertex has six triangles.
Mesh Grid(int n) {
    // Vertices are stored row by row, vertex (x, z) at z * n + x. In Grid(6), vertex 14 is x 2, z
    // 2, and vertex 35 is the far corner.
    Mesh m;
    std::vector<Vector3> v;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x)
            v.emplace_back(static_cast<float>(x), 0.3f * std::sin(x * 1.7f + z * 0.9f),
                           static_cast<float>(z));
    std::vector<int> t;
    for (int z = 0; z + 1 < n; ++z)
        for (int x = 0; x + 1 < n; ++x) {
            int i = z * n + x;
            // Two triangles per cell, sharing the edge from i + 1 to i + n. Both are wound so that
            // their normals point up; the flipped-triangle test relies on that.
            t.insert(t.end(), {i, i + n, i + 1, i + 1, i + n, i + n + 1});
        }
    m.SetVertices(std::move(v));
    m.SetTriangles(std::move(t));
    // Normals and bounds are worked out from the arrays, so both must be set by now.
    m.RecalculateNormals();
    m.RecalculateBounds();
    return m;
}
}  // namespace

// ---------------------------------------------------------------- meshes

TEST(MeshTest, NormalsAndBoundsFollowTheVerticesOnlyWhenAsked) {
    Mesh m = Grid(6);
    const Bounds before = m.bounds();
    const std::vector<Vector3> normalsBefore = m.normals();
    const uint64_t uploaded = m.version();  // what a front end last sent

    // A dent: push a patch of vertices down and one far out.
    std::vector<int> moved = {14, 15, 20, 21};
    // Heights start within 0.3 of zero, so lowering by 2 puts these vertices at -1.7 or below.
    // That is where the -1.6 limit further down comes from.
    for (int i : moved) m.MutableVertices()[static_cast<size_t>(i)].y -= 2.0f;
    m.MutableVertices()[35].x = 12.0f;
    // The arguments are a first vertex and a count: 14 + 22 = 36, so one span reaches from the
    // dent to vertex 35 and takes in the untouched vertices between.
    m.MarkChanged(14, 22);
    EXPECT_EQ(m.ChangedSince(uploaded), (Mesh::Range{14, 22}));

    EXPECT_EQ(m.bounds().min(), before.min()) << "bounds move only on RecalculateBounds";
    EXPECT_EQ(m.normals(), normalsBefore) << "normals move only on RecalculateNormals";

    m.RecalculateBounds();
    EXPECT_FLOAT_EQ(m.bounds().max().x, 12.0f);
    EXPECT_LT(m.bounds().min().y, -1.6f);

    // The partial recompute must give the full recompute's bits at every
    // listed vertex and leave the others alone.
    Mesh full = m;
    // The copy was taken after the dent but before any normals were redone, so both meshes start
    // from the same vertices and the same old normals.
    full.RecalculateNormals();
    // The list leaves out some neighbours of moved vertices on purpose: 29 and 34 share a triangle
    // with 35. A full recompute changes their normals, but the partial one must keep the old
    // values.
    std::vector<int> listed = {8, 9, 14, 15, 20, 21, 27, 35};
    m.RecalculateNormals(listed);
    for (int i = 0; i < m.vertexCount(); ++i) {
        size_t k = static_cast<size_t>(i);
        bool isListed = std::find(listed.begin(), listed.end(), i) != listed.end();
        if (isListed)
            EXPECT_EQ(m.normals()[k], full.normals()[k]) << "vertex " << i;
        else
            EXPECT_EQ(m.normals()[k], normalsBefore[k]) << "vertex " << i;
    }
    // If both recomputes did nothing, the loop above would still pass; this check rules that out.
    EXPECT_NE(m.normals()[14], normalsBefore[14]) << "the dent changed this normal";
}

// What a front end that holds an older version must send again.
TEST(MeshTest, ChangedSinceTellsTheSpanOfTheRangedChanges) {
    struct Case {
        const char* what;
        // A plain function pointer is enough, as none of the lambdas in the table captures
        // anything.
        void (*change)(Mesh&);
        int since;  // versions back from now
        Mesh::Range want;
    };
    // The spans cover vertices 10 to 12 and 2 to 5. Merged, they run from 2 to 12, which is {2,
    // 11} as start and count, with the untouched gap included. Each call is one version, so going
    // back by one sees just the second.
    auto ranged = [](Mesh& m) {
        m.MarkChanged(10, 3);
        m.MarkChanged(2, 4);
    };
    const Case cases[] = {
        {"nothing since", [](Mesh&) {}, 0, {0, 0}},
        {"two spans merge", ranged, 2, {2, 11}},
        {"only the latest", ranged, 1, {2, 4}},
        {"a span past the end is cut", [](Mesh& m) { m.MarkChanged(30, 50); }, 1, {30, 6}},
        {"an empty span", [](Mesh& m) { m.MarkChanged(40, 5); }, 1, {0, 0}},
        {"colours in between",
         [](Mesh& m) {
             // A colour change carries no span of its own, so with one in between the whole mesh
             // must be sent, although both spans around it are known.
             m.MarkChanged(10, 3);
             m.SetColors(std::vector<Color>(36, Color::white()));
             m.MarkChanged(2, 4);
         },
         3,
         {0, 36}},
        {"a full normal recompute", [](Mesh& m) { m.RecalculateNormals(); }, 1, {0, 36}},
        {"older than the record",
         [](Mesh& m) {
             // Twelve spans are more than the record keeps. Together they cover just vertices 0 to
             // 11, so {0, 36} shows that the answer falls back to the whole mesh and does not
             // guess from the spans still on record.
             for (int i = 0; i < 12; ++i) m.MarkChanged(i, 1);
         },
         12,
         {0, 36}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = Grid(6);  // 36 vertices
        // Grid itself raises the version while it builds the mesh, so changes are counted from
        // here and not from zero.
        const uint64_t start = m.version();
        c.change(m);
        EXPECT_EQ(m.ChangedSince(m.version() - static_cast<uint64_t>(c.since)), c.want);
        // Makes sure the case made at least as many versions as it looks back over. Otherwise the
        // question would reach into Grid's own set-up and test something else.
        EXPECT_GE(m.version() - start, static_cast<uint64_t>(c.since));
    }
}

TEST(MeshTest, PartialNormalsSeeNewTrianglesAndVertexCounts) {
    Mesh m = Grid(4);
    std::vector<int> all(static_cast<size_t>(m.vertexCount()));
    for (size_t i = 0; i < all.size(); ++i) all[i] = static_cast<int>(i);
    m.RecalculateNormals({5});  // builds the vertex-to-triangle table

    // New triangles: the old ones flipped, in reverse order and less the
    // first, so a stale table would point at the wrong faces.
    const std::vector<int>& old = m.triangles();
    std::vector<int> tris;
    // Swapping the last two corners turns a triangle over. The index t is one past a triangle's
    // end and stops at 6, so the triangle at 0 to 2 is left out and the unsigned index never wraps
    // below zero. The list is finished before SetTriangles replaces the array that old refers to.
    for (size_t t = old.size(); t >= 6; t -= 3) tris.insert(tris.end(), {old[t - 3], old[t - 1], old[t - 2]});
    m.SetTriangles(tris);
    m.RecalculateNormals(all);
    Mesh full = m;
    full.RecalculateNormals();
    EXPECT_EQ(m.normals(), full.normals());
    // Vertex 5 is an interior vertex of the 4 x 4 grid, so it still has faces after one triangle
    // is dropped.
    EXPECT_LT(m.normals()[5].y, 0) << "flipped faces point down";

    // Growing the vertex array (normals now too few) falls back to a full recompute.
    auto verts = m.vertices();
    // The new vertex has index 16 and no triangle uses it.
    verts.push_back({9, 9, 9});
    m.SetVertices(verts);
    // Indices 99 and -1 lie outside the mesh and must do no harm. Vertex 16 is not listed, so a
    // normal for it can come only from the full recompute.
    m.RecalculateNormals(std::vector<int>{0, 99, -1});
    ASSERT_EQ(m.normals().size(), m.vertices().size());
    EXPECT_EQ(m.normals().back(), Vector3()) << "a vertex in no triangle has no normal";
}

// ---------------------------------------------------------------- matrices

TEST_F(EngineTest, MatrixInverseAndTRSAgreeWithTransforms) {
    struct Pose {
        Vector3 pos, euler, scale;
    };
    // From the plain case to harder ones: a pure rotation, an uneven scale with large angles, and
    // a pitch close to straight down with a small scale far from the origin.
    const Pose poses[] = {
        {{0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        {{3, -2, 7}, {30, 45, 10}, {1, 1, 1}},
        {{-5, 1, 0.5f}, {300, 190, 75}, {2, 0.5f, 3}},
        {{100, 20, -40}, {89, 0, 0}, {0.1f, 0.1f, 0.1f}},
    };
    for (const auto& p : poses) {
        Matrix4x4 m = Matrix4x4::TRS(p.pos, Quaternion::Euler(p.euler), p.scale);
        // A product near the identity proves the inverse without needing its entries written out
        // by hand.
        Matrix4x4 prod = m.inverse() * m;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                EXPECT_NEAR(prod(r, c), r == c ? 1.0f : 0.0f, 1e-4f) << ToString(p.pos);
        // Read from right to left: a point is scaled, then turned, then moved. Another order would
        // give a different matrix for the third pose, whose scale is uneven.
        Matrix4x4 composed = Matrix4x4::Translate(p.pos) * Matrix4x4::Rotate(Quaternion::Euler(p.euler)) *
                             Matrix4x4::Scale(p.scale);
        for (int i = 0; i < 16; ++i) EXPECT_NEAR(m.m[i], composed.m[i], 1e-5f);
        EXPECT_NEAR(m.transpose()(0, 3), m(3, 0), 0);
    }
    // A projection has a bottom row other than 0, 0, 0, 1, so this needs a true 4 x 4 inverse; one
    // that handled just moves, turns and scales would fail here.
    Matrix4x4 proj = Matrix4x4::Perspective(60, 16.0f / 9, 0.3f, 1000);
    Matrix4x4 pid = proj * proj.inverse();
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) EXPECT_NEAR(pid(r, c), r == c ? 1.0f : 0.0f, 1e-4f);
    EXPECT_EQ(Matrix4x4::Scale({1, 0, 1}).inverse(), Matrix4x4::zero()) << "singular: zero, not garbage";

    // A parented, rotated, scaled child: the matrix maps like the transform.
    auto* parent = ctx.Create("parent");
    // The parent's scale is even and the child's is not, so the child's axes stay at right angles
    // in the world and a matrix can be compared with the transform's own steps.
    parent->transform()->SetPosition({4, 1, -2});
    parent->transform()->SetEulerAngles({0, 90, 20});
    parent->transform()->SetLocalScale({2, 2, 2});
    auto* child = ctx.Create("child", parent->transform());
    child->transform()->SetLocalPosition({1, 2, 3});
    child->transform()->SetLocalEulerAngles({15, -30, 5});
    child->transform()->SetLocalScale({1, 3, 0.5f});
    const Transform& t = *child->transform();
    // The origin shows the translation alone, the unit axis a single column, and the last point
    // mixes all three axes.
    for (Vector3 p : {Vector3(0, 0, 0), Vector3(1, 0, 0), Vector3(-2, 5, 1.5f)}) {
        ExpectNear(localToWorldMatrix(t).MultiplyPoint3x4(p), t.TransformPoint(p), kTol,
                   "point " + ToString(p));
        // A vector is turned and scaled but not moved, so unlike the point above it must not pick
        // up the position.
        ExpectNear(localToWorldMatrix(t).MultiplyVector(p), t.TransformVector(p), kTol,
                   "vector " + ToString(p));
        ExpectNear(worldToLocalMatrix(t).MultiplyPoint3x4(p), t.InverseTransformPoint(p), kTol,
                   "inverse " + ToString(p));
    }
}

// ---------------------------------------------------------------- cameras

struct CameraCase {
    // Also becomes the last part of the test's name, so it must be unique and use only characters
    // that GoogleTest accepts there.
    const char* name;
    Vector3 position, euler;
    bool orthographic;
    // In fractions of the screen, measured from the bottom left.
    Rect viewport;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CameraCase. Without it a failure would print the struct as raw bytes.
void PrintTo(const CameraCase& c, std::ostream* os) { *os << c.name; }

class CameraTest : public EngineTest, public ::testing::WithParamInterface<CameraCase> {};

TEST_P(CameraTest, ScreenPointsRoundTripAndSitWhereTheyShould) {
    const CameraCase& c = GetParam();
    auto* go = ctx.Create("cam");
    go->transform()->SetPosition(c.position);
    go->transform()->SetEulerAngles(c.euler);
    auto* cam = go->AddComponent<Camera>();
    cam->orthographic = c.orthographic;
    // Half the height of the view in world units. It is set for the perspective cases too, where
    // it must have no effect.
    cam->orthographicSize = 4;
    cam->rect = c.viewport;
    const Transform& t = *go->transform();
    const Rect px = cam->pixelRect();

    // Straight ahead: the centre of the camera's part of the screen.
    Vector3 ahead = cam->WorldToScreenPoint(t.position() + t.forward() * 10);
    EXPECT_NEAR(ahead.x, px.x + px.width / 2, 0.05f);
    EXPECT_NEAR(ahead.y, px.y + px.height / 2, 0.05f);
    // The third component is the distance along the camera's forward axis in world units, not a
    // depth from 0 to 1. The round trips below depend on that.
    EXPECT_NEAR(ahead.z, 10, kTol);
    EXPECT_NEAR(cam->WorldToScreenPoint(t.position() - t.forward() * 5).z, -5, kTol) << "behind: negative z";

    // Right is right and up is up (y grows upwards on screen).
    Vector3 right = cam->WorldToScreenPoint(t.TransformPoint({1, 0, 10}));
    Vector3 up = cam->WorldToScreenPoint(t.TransformPoint({0, 1, 10}));
    EXPECT_GT(right.x, ahead.x + 1);
    EXPECT_NEAR(right.y, ahead.y, 0.05f);
    EXPECT_GT(up.y, ahead.y + 1);

    // The top edge of the view: half the field of view up, or the orthographic size.
    float d = 20;
    // The field of view is left at its default, and 30 degrees is half of the 60 expected. At
    // distance 20 the top edge is then 20 * tan(30) = 11.5 units up; in the orthographic cases it
    // is 4 at any distance.
    float halfHeight = c.orthographic ? 4.0f : d * std::tan(30 * Mathf::Deg2Rad);
    Vector3 top = cam->WorldToViewportPoint(t.TransformPoint({0, halfHeight, d}));
    EXPECT_NEAR(top.y, 1, 1e-4f);
    // Viewport coordinates run from 0 to 1 across the camera's own rect, not the screen, so the
    // edge is at 1 for the cases with a partial viewport too. Half the width is half the height
    // times the camera's aspect.
    Vector3 side = cam->WorldToViewportPoint(t.TransformPoint({halfHeight * cam->aspect(), 0, d}));
    EXPECT_NEAR(side.x, 1, 1e-4f);

    // Local to the camera. In perspective the third point is far outside the view, since half the
    // height at depth 0.5 is only about 0.29, yet the mapping must still invert.
    const Vector3 samples[] = {{0, 0, 5}, {3, -2, 40}, {-7, 4, 0.5f}, {1, 1, 900}};
    for (Vector3 local : samples) {
        Vector3 world = t.TransformPoint(local);
        Vector3 screen = cam->WorldToScreenPoint(world);
        // A small error in pixels grows with distance, so the tolerance does too: 0.01 at depth 5
        // and 1.8 at depth 900.
        ExpectNear(cam->ScreenToWorldPoint(screen), world, 2e-3f * std::max(1.0f, local.z), "round trip");
        ExpectNear(cam->ViewportToWorldPoint(cam->WorldToViewportPoint(world)), world,
                   2e-3f * std::max(1.0f, local.z), "viewport round trip");
        // The ray through the point's pixel starts on the near plane and passes through it.
        Ray ray = cam->ScreenPointToRay(screen);
        EXPECT_NEAR(Vector3::Dot(ray.origin - t.position(), t.forward()), cam->nearClipPlane, kTol);
        Vector3 toPoint = world - ray.origin;
        float along = Vector3::Dot(toPoint, ray.direction);
        // Taking away the part along the ray leaves the sideways offset, whose length is the
        // distance from the point to the ray. This needs a direction of length 1.
        EXPECT_LT((toPoint - ray.direction * along).magnitude(), 2e-3f * std::max(1.0f, local.z));
    }
}

// Rolled draws in the bottom right quarter of the screen. Ortho looks straight down, where forward
// is parallel to the world's up axis. OrthoTurned has a rect whose aspect differs from the
// screen's.
INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraTest,
    ::testing::Values(CameraCase{"Identity", {}, {}, false, {0, 0, 1, 1}},
                      CameraCase{"Turned", {5, 3, -8}, {20, 135, 0}, false, {0, 0, 1, 1}},
                      CameraCase{"Rolled", {-2, 10, 4}, {60, 300, 25}, false, {0.5f, 0, 0.5f, 0.5f}},
                      CameraCase{"Ortho", {0, 50, 0}, {90, 0, 0}, true, {0, 0, 1, 1}},
                      CameraCase{"OrthoTurned", {1, 2, 3}, {10, 200, 5}, true, {0.1f, 0.2f, 0.3f, 0.6f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EngineTest, MainCameraIsTheEnabledTaggedOneOfLowestDepth) {
    auto make = [&](const char* name, const char* tag, float depth) {
        auto* go = ctx.Create(name);
        go->tag = tag;
        auto* cam = go->AddComponent<Camera>();
        cam->depth = depth;
        return cam;
    };
    EXPECT_EQ(Camera::main(), nullptr);
    // The lowest depth of all, but without the tag: choosing by depth alone would return this one.
    auto* other = make("other", "Untagged", -5);
    auto* high = make("high", "MainCamera", 3);
    auto* low = make("low", "MainCamera", 1);
    EXPECT_EQ(Camera::main(), low);
    // Sorted by depth, although high was made before low, and the untagged camera is included.
    EXPECT_EQ(Camera::allCameras(), (std::vector<Camera*>{other, low, high}));
    low->enabled = false;
    EXPECT_EQ(Camera::main(), high);
    // Switched on again first, so that the inactive object is the only reason left for passing
    // this camera over.
    low->enabled = true;
    low->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::main(), high);
    Object::Destroy(high->gameObject());
    // Destroy takes effect as the frame runs, so main is asked only after it.
    ctx.Frames(1);
    EXPECT_EQ(Camera::main(), nullptr);
    // Only the untagged camera is left: low still exists, but its object is inactive and so it is
    // not counted.
    EXPECT_EQ(Camera::allCamerasCount(), 1);
}

namespace {
// One log shared by all the hooks, since the order between different cameras is what is tested. It
// outlives a test, so a test that uses it must clear it first.
std::vector<std::string> g_renders;

// Like a render limiter: logs each render and switches its camera off after one.
class RenderHooks : public Behaviour {
public:
    bool OnMessage(std::string_view op) override {
        // Other operations are answered with false and kept out of the log, so the expected list
        // holds render hooks alone.
        if (op != "OnPreRender" && op != "OnPostRender") return false;
        g_renders.push_back(gameObject()->name + "." + std::string(op));
        // This runs while RenderAll is still going through the cameras, so switching one off must
        // not make it skip the next.
        if (op == "OnPostRender") GetComponent<Camera>()->enabled = false;
        return true;
    }
};
}  // namespace

TEST_F(EngineTest, CamerasRenderInDepthOrderWithTheirHooksAround) {
    g_renders.clear();
    // The later one is made first, so rendering in order of creation would fail.
    for (auto [name, depth] : {std::pair{"late", 2.0f}, std::pair{"early", -1.0f}}) {
        auto* go = ctx.Create(name);
        go->AddComponent<Camera>()->depth = depth;
        go->AddComponent<RenderHooks>();
    }
    Camera::RenderAll();
    EXPECT_EQ(g_renders, (std::vector<std::string>{"early.OnPreRender", "early.OnPostRender",
                                                   "late.OnPreRender", "late.OnPostRender"}));
    Camera::RenderAll();
    EXPECT_EQ(g_renders.size(), 4u) << "switched off cameras do not render";
}

TEST_F(EngineTest, CameraTargetTextureSetsItsPixelsUntilDropped) {
    auto* cam = ctx.Create("cam")->AddComponent<Camera>();
    auto tex = std::make_shared<RenderTexture>(512, 256, 16);
    tex->isPowerOfTwo = true;
    EXPECT_TRUE(tex->Create());
    cam->targetTexture = tex;
    // The rect now comes from the texture and not from the screen; its aspect follows as 512 / 256
    // = 2.
    EXPECT_EQ(cam->pixelRect(), Rect(0, 0, 512, 256));
    EXPECT_FLOAT_EQ(cam->aspect(), 2.0f);
    // This was the test's only owning pointer. The camera goes back to the screen's size, so it
    // does not keep its target alive.
    tex.reset();
    EXPECT_EQ(cam->pixelRect(),
              Rect(0, 0, static_cast<float>(Screen::width), static_cast<float>(Screen::height)));

    RenderTexture odd(300, 200, 16);
    odd.isPowerOfTwo = true;
    // Neither 300 nor 200 is a power of two, so with the flag set Create refuses and logs a
    // warning.
    EXPECT_FALSE(odd.Create());
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "not a power of two"));
}

// ---------------------------------------------------------------- materials and settings

TEST_F(EngineTest, RendererMaterialIsItsOwnCopyAndSharedMaterialIsNot) {
    auto shared = std::make_shared<Material>("paint", Color::red());
    auto* a = ctx.Create("a")->AddComponent<MeshRenderer>();
    auto* b = ctx.Create("b")->AddComponent<MeshRenderer>();
    a->materials = {shared};
    b->materials = {shared};
    // The first call makes the copy and puts it in the renderer's own slot. That is why
    // sharedMaterial of a is blue further down, while b still shows the red original.
    Material* own = a->material();
    own->SetColor("_Color", Color::blue());
    EXPECT_EQ(a->material(), own) << "one copy, made once";
    EXPECT_EQ(shared->color(), Color::red());
    EXPECT_EQ(b->sharedMaterial()->color(), Color::red());
    EXPECT_EQ(a->sharedMaterial()->color(), Color::blue());
    // Because b never asked for its own copy, this write goes through to the material that both
    // were given.
    b->sharedMaterial()->SetTextureOffset("_MainTex", {0.5f, 0});
    EXPECT_EQ(shared->GetTextureOffset("_MainTex"), Vector2(0.5f, 0));
}

TEST(RenderSettingsTest, EngineResetRestoresTheLook) {
    // These settings are static and outlive a test. Each is moved off its default first, so that
    // the checks after Reset cannot pass by chance.
    RenderSettings::fog = true;
    RenderSettings::fogEndDistance = 50;
    RenderSettings::skybox = std::make_shared<Material>("sky");
    ShadowSettings::shadows = ShadowQuality::Disable;
    GL::invertCulling = true;
    Engine::Reset();
    EXPECT_FALSE(RenderSettings::fog);
    EXPECT_EQ(RenderSettings::fogEndDistance, 300);
    EXPECT_EQ(RenderSettings::skybox, nullptr);
    EXPECT_EQ(ShadowSettings::shadows, ShadowQuality::All);
    EXPECT_FALSE(GL::invertCulling);
}

// ---------------------------------------------------------------- particles and trails

class ParticleEmissionTest : public EngineTest, public ::testing::WithParamInterface<float> {};

TEST_P(ParticleEmissionTest, EmitsAtItsRateAndStops) {
    const float dt = GetParam();
    auto* ps = ctx.Create("fx")->AddComponent<ParticleSystem>();
    // Twenty a second for one second gives 20 particles, and none has reached its 1.5 s of life.
    // At 1/60 s a frame owes a third of a particle, so the fraction must be carried over; at 0.1 s
    // a frame owes two.
    ps->emissionRate = 20;
    ps->duration = 2;
    ps->loop = false;
    ps->startLifetime = 1.5f;
    ASSERT_TRUE(ps->isPlaying()) << "plays on awake";
    ctx.Seconds(1.0f, dt);
    EXPECT_EQ(ps->particleCount(), 20);
    ctx.Seconds(1.0f, dt);
    // Two seconds: 40 emitted, the first 0.5 s worth have died.
    EXPECT_NEAR(ps->particleCount(), 30, 1);
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying()) << "plays until its last particle dies";
    // The last particles leave at about 2.0 s and live until 3.5 s; this runs to 3.6 s.
    ctx.Seconds(1.6f, dt);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_TRUE(ps->isStopped());
}

INSTANTIATE_TEST_SUITE_P(FrameLengths, ParticleEmissionTest, ::testing::Values(1.0f / 60, 1.0f / 30, 0.1f));

TEST_F(EngineTest, ParticlesStopPauseAndMoveFromTheirEmitter) {
    auto* go = ctx.Create("fx");
    go->transform()->SetPosition({10, 0, 0});
    go->transform()->SetEulerAngles({0, 90, 0});  // forward is +X
    auto* ps = go->AddComponent<ParticleSystem>();
    ps->simulationSpace = ParticleSystemSimulationSpace::World;
    ps->emissionRate = 10;
    ps->startSpeed = 4;
    ps->coneAngle = 10;
    ps->stopAction = ParticleSystemStopAction::Disable;
    ps->startColor = MinMaxGradient::TwoColors(Color::red(), Color::blue());
    ctx.Seconds(1.0f);
    ASSERT_EQ(ps->particleCount(), 10);
    for (const auto& p : ps->particles()) {
        // At speed 4 and at most 10 degrees off the axis, the part along +X is at least 4 *
        // cos(10), about 3.94.
        EXPECT_GT(p.velocity.x, 4 * std::cos(10 * Mathf::Deg2Rad) - kTol) << "inside the cone along +X";
        EXPECT_GE(p.position.x, 10);
        // Any mix of red and blue has no green in it, whichever point between the two a particle
        // draws.
        EXPECT_EQ(p.color.g, 0);
    }

    ps->Pause();
    // A copy, so that the positions to compare with cannot change along with the system.
    std::vector<ParticleSystem::Particle> frozen = ps->particles();
    ctx.Seconds(0.5f);
    EXPECT_EQ(ps->particleCount(), 10);
    EXPECT_EQ(ps->particles()[0].position, frozen[0].position);
    // Leaves the pause before stopping, since a paused system would not let its live particles age
    // and die.
    ps->Play();
    ps->Stop();
    EXPECT_FALSE(ps->isPlaying());
    ctx.Seconds(1.0f);
    EXPECT_EQ(ps->particleCount(), 10) << "stopped: no new particles, the live ones play out";
    ctx.Seconds(4.5f);
    EXPECT_EQ(ps->particleCount(), 0);
    // The action waits for the last particle. Had it fired on Stop, the object would have gone
    // inactive with ten particles still alive.
    EXPECT_FALSE(go->activeSelf()) << "the stop action switched the effect off";

    // Works on a stopped system whose object is switched off, and adds the particles at once, with
    // no frame in between.
    ps->Emit(3);
    EXPECT_EQ(ps->particleCount(), 3);
}

// A ring emitter: each particle leaves from its circle round the forward
// axis (a portal's sparks rising round its rim), in the world or its own space.
TEST_F(EngineTest, RingParticlesLeaveFromTheRing) {
    for (auto space : {ParticleSystemSimulationSpace::World, ParticleSystemSimulationSpace::Local}) {
        auto* go = ctx.Create("ring");
        go->transform()->SetPosition({5, 0, 0});
        // Points the emitter's forward axis at the world's up, so the ring lies flat in the XZ
        // plane.
        go->transform()->SetRotation(Quaternion::LookRotation(Vector3::up(), Vector3::forward()));
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->simulationSpace = space;
        ps->ringRadius = 3;
        ps->coneAngle = 0;
        ps->startSpeed = 1;
        ps->emissionRate = 30;
        ctx.Seconds(0.5f);
        // About 15 are due by now (30 a second for half a second). The limit is loose, but it
        // keeps the loop below from passing on an empty list.
        ASSERT_GT(ps->particleCount(), 10);
        for (const auto& p : ps->particles()) {
            // Brings both spaces to world coordinates, so the same checks hold for each pass.
            const Vector3 at = ps->WorldPosition(p);
            // Rising straight up at 1 m/s from a point 3 m round the emitter.
            EXPECT_NEAR(Vector2(at.x - 5, at.z).magnitude(), 3, 1e-3f);
            EXPECT_NEAR(at.y, p.age, 1e-3f);
        }
        // Removed at once, so the second pass starts without the first ring.
        Object::DestroyImmediate(go);
    }
}

// A world-space canvas stands at its rect's anchored position in its parent;
// its widgets' corners are its pixels times the metres per pixel and scale,
// turned with it, from its pivot.
TEST_F(EngineTest, WorldCanvasWidgetsStandInTheWorld) {
    auto* point = ctx.Create("point");
    point->transform()->SetPosition({10, 0, 20});
    auto* go = ctx.Create("banner", point->transform());
    auto* canvas = go->AddComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvas->worldUnitsPerPixel = 0.01f;
    auto* root = go->AddComponent<RectTransform>();
    root->pivot = {0.5f, 1};  // the bottom edge's middle
    // In pixels. With 0.01 m per pixel and a scale of 0.5 the banner is 400 * 0.01 * 0.5 = 2 m
    // wide and 0.5 m high.
    root->sizeDelta = {400, 100};
    // In the parent's units, not pixels: the banner stands 3 m up, not 3 cm.
    root->anchoredPosition = {0, 3};
    go->transform()->SetLocalScale({0.5f, 0.5f, 0.5f});
    auto* child = ctx.Create("label", go->transform());
    child->AddComponent<RectTransform>()->SetRect({0, 0, 200, 50});  // the top left quarter
    auto* screen = ctx.Create("screen");
    screen->AddComponent<Canvas>();
    auto* hud = ctx.Create("hud", screen->transform())->AddComponent<RectTransform>();

    // The canvas takes its place in the world as a frame runs.
    ctx.Frames(1);
    EXPECT_EQ(go->transform()->position(), Vector3(10, 3, 20)) << "at its anchored height";
    Vector3 c[4];
    ASSERT_TRUE(WorldCorners(*root, c));
    // The corners go clockwise from the top left. The pivot is at (10, 3, 20) in the middle of the
    // bottom edge, so x runs from 9 to 11 and y from 3 to 3.5.
    EXPECT_LT(Vector3::Distance(c[0], {9, 3.5f, 20}), 1e-4f) << ToString(c[0]);
    EXPECT_LT(Vector3::Distance(c[2], {11, 3, 20}), 1e-4f) << ToString(c[2]);
    ASSERT_TRUE(WorldCorners(*child->GetComponent<RectTransform>(), c));
    EXPECT_LT(Vector3::Distance(c[0], {9, 3.5f, 20}), 1e-4f);
    // The label is 200 x 50 pixels, so 1 m by 0.25 m, measured down and right from the banner's
    // top left corner.
    EXPECT_LT(Vector3::Distance(c[2], {10, 3.25f, 20}), 1e-4f);
    // Turned to face east: its right runs south.
    go->transform()->SetRotation(Quaternion::Euler(0, 90, 0));
    ASSERT_TRUE(WorldCorners(*root, c));
    // The top right corner was 1 m along +X from the pivot. A quarter turn about the vertical axis
    // carries that to -Z, so z goes from 20 to 19.
    EXPECT_LT(Vector3::Distance(c[1], {10, 3.5f, 19}), 1e-4f) << ToString(c[1]);
    EXPECT_EQ(WorldCanvasOf(*child->GetComponent<RectTransform>()), canvas);
    EXPECT_FALSE(WorldCorners(*hud, c)) << "a screen canvas's widget stands nowhere";
    EXPECT_EQ(WorldCanvasOf(*hud), nullptr);
}

TEST_F(EngineTest, TrailDropsPointsOlderThanItsTime) {
    auto* go = ctx.Create("car");
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    // Less than the 0.1 covered in a frame, so every frame of driving adds a point.
    trail->minVertexDistance = 0.05f;
    // 6 units a second: 0.1 per frame.
    for (int f = 0; f < 120; ++f) {
        go->transform()->Translate({0.1f, 0, 0}, Space::World);
        ctx.Frames(1);
    }
    ASSERT_GT(trail->positionCount(), 25);
    // Half a second is 30 frames, and 30 steps have 31 points at their ends.
    EXPECT_LE(trail->positionCount(), 31);
    for (const auto& p : trail->points()) EXPECT_LE(Time::timeAsDouble - p.time, 0.5 + 1e-6);
    EXPECT_NEAR(trail->GetPosition(trail->positionCount() - 1).x, 12.0f, kTol)
        << "newest is where the car is";
    // Half a second at 6 units a second is 3 units. The tolerance allows for one frame's step of
    // 0.1.
    EXPECT_NEAR(trail->GetPosition(0).x, 12.0f - 3.0f, 0.11f) << "oldest is half a second back";

    trail->emitting = false;
    // The car leaves no new points, but the old ones go on ageing and are all past 0.5 s by now.
    ctx.Seconds(0.6f);
    EXPECT_EQ(trail->positionCount(), 0);
    trail->emitting = true;
    ctx.Seconds(0.5f);
    // The distance from the first new point stays 0, below minVertexDistance, so no second one is
    // added.
    EXPECT_EQ(trail->positionCount(), 1) << "a car standing still leaves one point";
}

TEST_F(EngineTest, LinePositionsAreSafeAndFollowTheObject) {
    auto* go = ctx.Create("guide");
    go->transform()->SetPosition({0, 5, 0});
    auto* line = go->AddComponent<LineRenderer>();
    line->SetPositionCount(2);
    line->SetPosition(1, {1, 0, 0});
    // With two positions the valid indices are 0 and 1. This write must be logged and dropped, and
    // must not make the line longer.
    line->SetPosition(2, {9, 9, 9});
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "line renderer position"));
    EXPECT_EQ(line->positionCount(), 2);
    // Lines start in world space, where the object's height of 5 is ignored; once that is turned
    // off the point is taken as local and rises to y 5.
    EXPECT_EQ(line->WorldPosition(1), Vector3(1, 0, 0));
    line->useWorldSpace = false;
    EXPECT_EQ(line->WorldPosition(1), Vector3(1, 5, 0));
}

// ---------------------------------------------------------------- animation

TEST_F(EngineTest, AnimatorTriggerIsSeenOnce) {
    auto* gate = ctx.Create("gate")->AddComponent<Animator>();
    // The first state added is the one the animator starts in.
    gate->AddState("Closed");
    gate->AddState("Opened");
    // The same trigger toggles back: a trigger seen twice would close the gate again.
    gate->AddTransition("Closed", "Opened", "Open");
    gate->AddTransition("Opened", "Closed", "Open");
    ctx.Frames(1);
    ASSERT_EQ(gate->currentStateName(), "Closed");

    gate->SetTrigger("Open");
    // Setting a trigger that is already set changes nothing: the count of one transition below
    // shows that the two calls do not queue up.
    gate->SetTrigger("Open");
    EXPECT_TRUE(gate->GetTrigger("Open"));
    ctx.Frames(1);
    EXPECT_EQ(gate->currentStateName(), "Opened");
    // During the frame's update the trigger is used up, yet WasTriggered still reports it
    // afterwards, so other code can react to it. The frames that follow clear that too.
    EXPECT_TRUE(gate->WasTriggered("Open"));
    EXPECT_FALSE(gate->GetTrigger("Open"));
    ctx.Frames(3);
    EXPECT_EQ(gate->currentStateName(), "Opened");
    EXPECT_EQ(gate->transitionCount(), 1);
    EXPECT_FALSE(gate->WasTriggered("Open"));

    // A trigger no transition wants is used up too, not kept for later.
    gate->SetTrigger("Unused");
    ctx.Frames(1);
    EXPECT_TRUE(gate->WasTriggered("Unused"));
    // Added only after the trigger was used up. If the trigger had been kept, the next frame would
    // close the gate.
    gate->AddTransition("Opened", "Closed", "Unused");
    ctx.Frames(1);
    EXPECT_EQ(gate->currentStateName(), "Opened");

    // Consumed directly: true once.
    gate->SetTrigger("Open");
    // No frame runs between the two calls, so it is the call itself that clears the trigger.
    EXPECT_TRUE(gate->ConsumeTrigger("Open"));
    EXPECT_FALSE(gate->ConsumeTrigger("Open"));
    gate->Play("Closed");
    EXPECT_EQ(gate->currentStateName(), "Closed");
    // An unknown state leaves the current one in place and logs a warning with its name.
    gate->Play("Missing");
    EXPECT_EQ(gate->currentStateName(), "Closed");
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "Missing"));
}

TEST_F(EngineTest, AnimatorLeavesAStateAfterItsLength) {
    auto* coins = ctx.Create("coins")->AddComponent<Animator>();
    coins->AddState("idle");
    coins->AddState("coin", 0.5f);
    // With no trigger named, the transition waits for the state's own length of 0.5 s: not yet
    // over at 0.4 s, over at 0.6 s.
    coins->AddTransition("coin", "idle");
    coins->Play("coin");
    ctx.Seconds(0.4f);
    EXPECT_EQ(coins->currentStateName(), "coin");
    ctx.Seconds(0.2f);
    EXPECT_EQ(coins->currentStateName(), "idle");
}

TEST_F(EngineTest, AnimationClipStopsAfterItsLength) {
    struct Case {
        WrapMode wrap;
        bool playingAfter;
    };
    // Looping and clamping both count as playing after the clip's length: one starts over, the
    // other holds the last pose until it is stopped.
    const Case cases[] = {{WrapMode::Default, false},
                          {WrapMode::Once, false},
                          {WrapMode::Loop, true},
                          {WrapMode::ClampForever, true}};
    for (const auto& c : cases) {
        auto* anim = ctx.Create("hud")->AddComponent<Animation>();
        anim->AddClip(AnimationClip::Named("HitAnim", 0.5f));
        anim->wrapMode = c.wrap;
        ASSERT_NE((*anim)["HitAnim"], nullptr);
        EXPECT_FLOAT_EQ((*anim)["HitAnim"]->length(), 0.5f);
        // AddClip makes a clip available but starts nothing.
        EXPECT_FALSE(anim->isPlaying());
        EXPECT_TRUE(anim->Play("HitAnim"));
        ctx.Seconds(0.4f);
        EXPECT_TRUE(anim->IsPlaying("HitAnim")) << static_cast<int>(c.wrap);
        ctx.Seconds(0.2f);
        EXPECT_EQ(anim->IsPlaying("HitAnim"), c.playingAfter) << static_cast<int>(c.wrap);
        anim->Stop();
        EXPECT_FALSE(anim->isPlaying());
        // Stop also rewinds, so a later Play would begin at the start.
        EXPECT_EQ((*anim)["HitAnim"]->time, 0);
    }

    // The default clip plays when enabled, and its length reads through the clip.
    auto* intro = ctx.Create("intro")->AddComponent<Animation>();
    EXPECT_FALSE(intro->Play("Nope"));
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "Nope"));
    intro->clip = AnimationClip::Named("LevelIntro", 2.0f);
    // The clip was assigned after the component was first enabled, so the component is switched
    // off and on again to make it play by itself.
    intro->enabled = false;
    intro->enabled = true;
    EXPECT_TRUE(intro->IsPlaying("LevelIntro"));
    EXPECT_FLOAT_EQ((*intro)["LevelIntro"]->length(), 2.0f);
    ctx.Seconds(2.1f);
    EXPECT_FALSE(intro->isPlaying());
}

TEST(AnimationCurveTest, PassesThroughItsKeys) {
    // The first curve has uneven gaps and steep, differing tangents. These shape the path between
    // keys but must not shift the value at a key.
    const AnimationCurve curves[] = {
        AnimationCurve({{0, 0, 0, 3}, {0.4f, 1, -2, 5}, {1, -1, 0.5f, 0}, {2.5f, 4, 1, 1}}),
        AnimationCurve::Linear(0, 2, 4, 10),
        AnimationCurve::EaseInOut(1, 0, 3, 1),
    };
    for (const auto& c : curves)
        for (const auto& k : c.keys()) EXPECT_FLOAT_EQ(c.Evaluate(k.time), k.value) << "at " << k.time;

    const AnimationCurve& linear = curves[1];
    // From 2 to 10 over 4 units of time is a slope of 2, so time 1 gives 4 and time 3 gives 8.
    EXPECT_NEAR(linear.Evaluate(1), 4, 1e-5f);
    EXPECT_NEAR(linear.Evaluate(3), 8, 1e-5f);
    EXPECT_FLOAT_EQ(linear.Evaluate(-1), 2) << "flat before the first key";
    EXPECT_FLOAT_EQ(linear.Evaluate(9), 10) << "flat after the last key";
    EXPECT_FLOAT_EQ(linear.lastKeyTime(), 4);

    const AnimationCurve& ease = curves[2];
    EXPECT_NEAR(ease.Evaluate(2), 0.5f, 1e-6f);
    // Time 1.1 is 5% of the way from 1 to 3. A straight line would be at 0.05, and an eased one
    // must be under half of that; the other end mirrors it.
    EXPECT_LT(ease.Evaluate(1.1f), 0.05f * 0.5f) << "slow out";
    EXPECT_GT(ease.Evaluate(2.9f), 1 - 0.05f * 0.5f) << "slow in";

    AnimationCurve built;
    built.AddKey(2, 20);
    built.AddKey(0, 0);
    // Keys are kept in order of time whatever order they are added in, and AddKey returns the new
    // key's place: time 1 goes between 0 and 2, at index 1.
    EXPECT_EQ(built.AddKey(1, 5), 1);
    EXPECT_FLOAT_EQ(built.lastKeyTime(), 2);
    EXPECT_FLOAT_EQ(built.Evaluate(1), 5);
}

// ---------------------------------------------------------------- immediate-mode controls

TEST_F(EngineTest, GuiControlsAnswerTheMouse) {
    const Rect box(100, 100, 200, 40);  // top-left origin
    // The mouse is y-up: GUI y 120 is screen y height - 120.
    Input::SetMousePosition({150, static_cast<float>(Screen::height) - 120});
    // The press counts as new only in the frame that follows, so a frame is run before any control
    // is drawn.
    Input::SetMouseButton(0, true);
    ctx.Frames(1);
    GUI::BeginPass();
    EXPECT_TRUE(GUI::Button(box, "PauseGame"));
    EXPECT_TRUE(GUI::Toggle(box, false, "Mirror reflection"));
    // The mouse is at x 150, a quarter of the way along a box from 100 to 300, so the result is
    // 0.25 whatever value was passed in. The button and toggle on the same box did not use up the
    // press.
    EXPECT_FLOAT_EQ(GUI::HorizontalSlider(box, 0.9f, 0, 1), 0.25f);
    EXPECT_FALSE(GUI::Button(Rect(0, 0, 50, 50), "elsewhere"));
    // Each control since BeginPass leaves one entry, in the order of the calls, whether or not it
    // was pressed.
    ASSERT_EQ(GUI::drawn().size(), 4u);
    EXPECT_EQ(GUI::drawn()[1].kind, GUIDraw::Kind::Toggle);
    // The entry holds the toggle's new state and not the false that was passed in.
    EXPECT_EQ(GUI::drawn()[1].value, 1);

    ctx.Frames(1);  // still held: no new press
    EXPECT_FALSE(GUI::Button(box, "PauseGame"));
    Input::SetMouseButton(0, false);
    ctx.Frames(1);
    EXPECT_FLOAT_EQ(GUI::HorizontalSlider(box, 7, 0, 1), 1) << "clamped when not dragged";
}

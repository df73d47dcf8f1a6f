// Frame-time figures, the canvas fit of the window and the shadow pass, without a display.
#include <gtest/gtest.h>

#include "app/desktop/CanvasFit.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/GlRenderer.h"
#include "app/desktop/VertexPack.h"
#include "platform/Mesh.h"
#include "platform/RenderSettings.h"
#include "platform/RenderSnapshot.h"

TEST(FrameStats, NearestRankPercentilesOverTheFramesAfterWarmUp) {
    FrameStats stats;
    // Two slow start-up frames, then 1..20 ms.
    stats.Add({500, 400, 90, 5, 5});
    stats.Add({300, 200, 90, 5, 5});
    for (int i = 1; i <= 20; ++i) stats.Add({double(i), 1, double(i) * 0.5, 0.2, 0.1});
    EXPECT_DOUBLE_EQ(stats.Median(&FrameSample::total, 2), 10);
    EXPECT_DOUBLE_EQ(stats.P95(&FrameSample::total, 2), 19);
    EXPECT_DOUBLE_EQ(stats.Percentile(&FrameSample::total, 1.0, 2), 20);
    EXPECT_EQ(stats.Costliest(2), "scene_draw");
    // Counted with the start-up frames, the slow tail is theirs.
    EXPECT_DOUBLE_EQ(stats.P95(&FrameSample::total), 300);
    // Skipping more than there is keeps every frame rather than none.
    EXPECT_DOUBLE_EQ(stats.Percentile(&FrameSample::total, 1.0, 100), 500);
    EXPECT_DOUBLE_EQ(FrameStats().Median(&FrameSample::total), 0);
}

TEST(CanvasFit, ScalesTheReferenceCanvasKeepingItsAspect) {
    struct Case {
        float w, h, scale, offX, offY;
    } cases[] = {
        {1920, 1080, 1, 0, 0},              // the reference
        {1280, 720, 2.0f / 3, 0, 0},        // same aspect, smaller
        {2560, 1080, 1, 320, 0},            // wider: bars left and right
        {1080, 1920, 0.5625f, 0, 656.25f},  // taller: bars above and below
    };
    for (const Case& c : cases) {
        const CanvasFit f = CanvasFit::For(c.w, c.h);
        EXPECT_FLOAT_EQ(f.scale, c.scale) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offset.x, c.offX) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(f.offset.y, c.offY) << c.w << "x" << c.h;
        // The canvas corners land on the fitted area's corners.
        const Rect r = f.ToWindow(Rect{0, 0, 1920, 1080});
        EXPECT_FLOAT_EQ(r.x + r.width, c.w - c.offX);
        EXPECT_FLOAT_EQ(r.y + r.height, c.h - c.offY);
    }
    const CanvasFit f = CanvasFit::For(1280, 720);
    const Vector2 back = f.ToCanvas(f.ToWindow(Vector2(960, 540)));
    EXPECT_FLOAT_EQ(back.x, 960);
    EXPECT_FLOAT_EQ(back.y, 540);
}

// The stored quality level chooses the shadow pass; a scene that asks for
// fewer shadows gets fewer, never more.
TEST(ShadowTiers, QualityLevelChoosesThePassAndTheSceneMayLowerIt) {
    using Tier = GlRenderer::ShadowTier;
    struct Case {
        int level;
        ShadowQuality scene;
        Tier tier;
    } cases[] = {
        {0, ShadowQuality::All, Tier::None},     {1, ShadowQuality::All, Tier::Hard},
        {2, ShadowQuality::All, Tier::Filtered}, {2, ShadowQuality::HardOnly, Tier::Hard},
        {2, ShadowQuality::Disable, Tier::None}, {1, ShadowQuality::Disable, Tier::None},
        {5, ShadowQuality::All, Tier::Filtered},  // levels past the last are the best
    };
    for (const Case& c : cases) {
        RenderSnapshot snap;
        snap.qualityLevel = c.level;
        snap.shadows = static_cast<int>(c.scene);
        EXPECT_EQ(GlRenderer::TierOf(snap), c.tier) << "level " << c.level << ", scene " << snap.shadows;
    }
}

namespace {
// A dent of vertices first .. first + count - 1: they (and their normals, when
// the mesh has them) move.
void Dent(Mesh& m, int first, int count) {
    const bool normals = m.normals().size() == m.vertices().size();
    for (int i = first; i < first + count; ++i) {
        m.MutableVertices()[static_cast<size_t>(i)].y -= 0.3f;
        if (normals)
            m.MutableNormals()[static_cast<size_t>(i)] = Vector3(0, 1, 0.01f * float(i)).normalized();
    }
    m.MarkChanged(first, count);
}
}  // namespace

// A buffer that holds an older version of a mesh, brought up to date with
// what WhatToSend says, holds what a fresh full pack of the mesh would.
TEST(VertexPack, TheSpanSentBringsAnOlderBufferUpToDate) {
    auto grid = [] {
        Mesh m;
        std::vector<Vector3> v;
        for (int z = 0; z < 6; ++z)
            for (int x = 0; x < 6; ++x) v.push_back({float(x), 0.1f * float(x * z), float(z)});
        std::vector<int> t;
        for (int z = 0; z < 5; ++z)
            for (int x = 0; x < 5; ++x) {
                const int i = z * 6 + x;
                t.insert(t.end(), {i, i + 6, i + 1, i + 1, i + 6, i + 7});
            }
        m.SetVertices(v);
        m.SetTriangles(t);
        m.RecalculateNormals();
        return m;
    };
    struct Case {
        const char* what;
        void (*change)(Mesh&);
        bool full;
        Mesh::Range span;
    };
    const Case cases[] = {
        {"nothing", [](Mesh&) {}, false, {0, 0}},
        {"a dent", [](Mesh& m) { Dent(m, 8, 5); }, false, {8, 5}},
        {"two dents", [](Mesh& m) { Dent(m, 20, 3), Dent(m, 2, 4); }, false, {2, 21}},
        {"new colours", [](Mesh& m) { m.SetColors(std::vector<Color>(36, Color(1, 0, 0, 1))); }, true, {}},
        {"one vertex more",
         [](Mesh& m) {
             auto v = m.vertices();
             v.push_back({9, 9, 9});
             m.SetVertices(v);
         },
         true,
         {}},
        {"normals of the window's own", [](Mesh& m) { m.SetNormals({}), Dent(m, 8, 5); }, true, {}},
        {"too many dents to tell",
         [](Mesh& m) {
             for (int i = 0; i < 12; ++i) Dent(m, i, 1);
         },
         true,
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Mesh m = grid();
        std::vector<Vector3> scratch;
        std::vector<float> buffer;
        vertexpack::Pack(m, vertexpack::DrawNormals(m, scratch), 0, m.vertexCount(), buffer);
        const uint64_t uploaded = m.version();
        const int uploadedCount = m.vertexCount();
        c.change(m);

        const vertexpack::Send send = vertexpack::WhatToSend(m, true, uploaded, uploadedCount);
        EXPECT_EQ(send.full, c.full);
        if (!c.full) {
            EXPECT_EQ(send.span, c.span);
        }
        if (send.full) {
            vertexpack::Pack(m, vertexpack::DrawNormals(m, scratch), 0, m.vertexCount(), buffer);
        } else if (send.span.count > 0) {
            std::vector<float> part;
            vertexpack::Pack(m, m.normals(), send.span.first, send.span.count, part);
            std::copy(part.begin(), part.end(),
                      buffer.begin() + static_cast<long>(send.span.first) * vertexpack::kFloats);
        }
        std::vector<float> fresh;
        vertexpack::Pack(m, vertexpack::DrawNormals(m, scratch), 0, m.vertexCount(), fresh);
        EXPECT_EQ(buffer, fresh);
    }
    // A buffer not made yet takes everything.
    EXPECT_TRUE(vertexpack::WhatToSend(grid(), false, 0, 0).full);
}

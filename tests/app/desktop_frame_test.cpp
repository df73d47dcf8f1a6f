// Frame-time figures, the canvas fit of the window and the shadow pass, without a display.
#include <gtest/gtest.h>

#include "app/desktop/CanvasFit.h"
#include "app/desktop/FrameStats.h"
#include "app/desktop/GlRenderer.h"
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

// Construction defaults of the reflection and environment effects, and the
// reset of their statics.
#include <memory>
#include <type_traits>
#include <vector>

#include "effects/AnimationScript.h"
#include "effects/CubemapRotation.h"
#include "effects/DoFlash.h"
#include "effects/FrameCount.h"
#include "effects/LayerCulling.h"
#include "effects/MirrorReflection.h"
#include "effects/ReflectionCamLimiter.h"
#include "effects/RoadSideArrows.h"
#include "effects/Rotate.h"
#include "effects/funnel.h"
#include "platform/GameObject.h"
#include "platform/RenderTexture.h"
#include "tests/support/FieldTable.h"
#include "tests/support/TestContext.h"

namespace {
using namespace fields;

using EffectsDeclarations = EngineTest;

// The three effects are built as plain locals with no GameObject behind them and no frame is run,
// so the rows show what construction alone leaves in the fields.
TEST_F(EffectsDeclarations, ReflectionStartsAtItsDefaults) {
    MirrorReflection mirror;
    ReflectionCamLimiter limiter;
    FrameCount overlay;
    ExpectRows("MirrorReflection", {{"m_TextureSize", V(mirror.m_TextureSize), V(512)},
                                    {"m_ClipPlaneOffset", V(mirror.m_ClipPlaneOffset), V(0.1f)},
                                    {"m_ReflectLayers", V(mirror.m_ReflectLayers), V(-1)},
                                    {"enableMirrorReflection", V(mirror.enableMirrorReflection), V(true)},
                                    {"alpha", V(mirror.alpha), V(1)}});
    ExpectRows("ReflectionCamLimiter", {{"FPS", V(limiter.FPS), V(5)}});
    ExpectRows("FrameCount", {{"intevalTime", V(overlay.intevalTime), V(1)},
                              {"reflectionIntensity", V(overlay.reflectionIntensity), V(0.3f)},
                              {"shoreLineIntensity", V(overlay.shoreLineIntensity), V(4.8f)},
                              {"alpha", V(overlay.alpha), V(0.7f)}});
}

TEST_F(EffectsDeclarations, EnvironmentEffectsStartAtTheirDefaults) {
    RoadSideArrows arrows;
    funnel cone;
    Rotate spin;
    CubemapRotation sky;
    AnimationScript mover;
    LayerCulling culling;
    ExpectRows("RoadSideArrows", {{"speed", V(arrows.speed), V(2)}});
    ExpectRows("Rotate", {{"rotateZSpeed", V(spin.rotateZSpeed), V(100)}});
    ExpectRows("CubemapRotation", {{"rotation", V(sky.rotation), V(1)}});
    ExpectRows("AnimationScript", {{"speed", V(mover.speed), V(1.19f)}});
    // The table has one distance for each layer index from 0 to 31, so entry 31 is the last. The
    // rows are built before any of them is compared, which means distances[31] is read even when
    // the size row is going to fail.
    ExpectRows("LayerCulling", {{"UpdateDistance", V(culling.UpdateDistance), V(false)},
                                {"CullingLayerDatas", V(culling.CullingLayerDatas.size()), V(0)},
                                {"distances", V(culling.distances.size()), V(32)},
                                {"distances[31]", V(culling.distances[31]), V(0)}});
    EXPECT_EQ(cone.texturename, "_MainTex");
}

TEST_F(EffectsDeclarations, ResetClearsTheMirrorTextureAndFlashInstance) {
    GameObject* go = ctx.Create("Water");
    // Statics outlive the objects they refer to, so values left by one test would show up in the
    // next. All three are filled first, because on statics that were already empty the checks
    // below would pass even if the reset did nothing.
    MirrorReflection::cachedInstance = go->AddComponent<MirrorReflection>();
    MirrorReflection::m_ReflectionTexture = std::make_shared<RenderTexture>(512, 512, 16);
    DoFlash::Instance = go->AddComponent<DoFlash>();
    // After the reset only the statics are read. The local pointer go is not used again, since the
    // object it names belonged to the engine state that was just reset.
    Engine::Reset();
    EXPECT_FALSE(MirrorReflection::cachedInstance.assigned());
    EXPECT_EQ(MirrorReflection::m_ReflectionTexture, nullptr);
    EXPECT_FALSE(DoFlash::Instance.assigned());
}
}  // namespace

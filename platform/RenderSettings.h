#pragma once
// Scene-wide look (fog, sky, ambient light, sun) and the shadow settings that
// go with the quality level. Statics the game sets and the front end reads;
// an engine reset puts them back to the values below.
#include <memory>

#include "platform/Math.h"
#include "platform/Object.h"

class Light;
class Material;

enum class FogMode { Linear = 1, Exponential = 2, ExponentialSquared = 3 };

struct RenderSettings {
    static inline bool fog = false;
    static inline Color fogColor{0.5f, 0.5f, 0.5f, 1};
    static inline FogMode fogMode = FogMode::ExponentialSquared;
    // Linear fog: none before the start, full at the end (world units from the camera).
    static inline float fogStartDistance = 0;
    static inline float fogEndDistance = 300;
    // Exponential fogs.
    static inline float fogDensity = 0.01f;
    // The sky material; null draws the camera's background colour.
    static inline std::shared_ptr<Material> skybox;
    static inline Color ambientLight{0.212f, 0.227f, 0.259f, 1};
    static inline float ambientIntensity = 1;
    // The directional light that lights the sky; empty when none or destroyed.
    static inline Ref<Light> sun;

    static void Reset();
};

enum class ShadowQuality { Disable, HardOnly, All };

// Shadow part of the quality settings (QualitySettings holds the level).
struct ShadowSettings {
    static inline ShadowQuality shadows = ShadowQuality::All;
    // Shadows are drawn up to this distance from the camera.
    static inline float shadowDistance = 150;
    static inline int shadowCascades = 2;

    static void Reset();
};

// Every render-side static (settings, culling state, camera callbacks) back
// to its start value; the engine calls it on reset.
void ResetRenderStatics();

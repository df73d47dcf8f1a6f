/*
 * Puts the scene-wide look, the shadow settings and the camera statics back to their start values;
 * the literals repeat the header's initialisers, so a changed default has to change in both
 * places.
 */
#include "platform/RenderSettings.h"

#include "platform/Camera.h"
#include "platform/Material.h"

void RenderSettings::Reset() {
    fog = false;
    fogColor = {0.5f, 0.5f, 0.5f, 1};
    fogMode = FogMode::ExponentialSquared;
    fogStartDistance = 0;
    fogEndDistance = 300;
    fogDensity = 0.01f;
    skybox.reset();
    ambientLight = {0.212f, 0.227f, 0.259f, 1};
    ambientIntensity = 1;
    sun.reset();
}

void ShadowSettings::Reset() {
    shadows = ShadowQuality::All;
    shadowDistance = 150;
    shadowCascades = 2;
}

void ResetRenderStatics() {
    RenderSettings::Reset();
    ShadowSettings::Reset();
    Camera::ResetStatics();
}

/*
 * Drops the cached mirror, the shared reflection texture and the flash instance, so later code
 * does not pick up stale ones.
 */
#include "effects/EffectsStatics.h"

#include "effects/DoFlash.h"
#include "effects/MirrorReflection.h"
#include "platform/RenderTexture.h"

void ResetEffectsStatics() {
    MirrorReflection::cachedInstance.reset();
    MirrorReflection::m_ReflectionTexture.reset();
    DoFlash::Instance.reset();
}

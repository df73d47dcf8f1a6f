#pragma once
// Where a floating banner over a mission point or a race gate sits: high and
// large at the edge of its range, low and small at the point itself.
#include "platform/Math.h"

struct PortalBanner {
    float height = 0;
    float scale = 0;

    // At `distance` from the point with the banner shown within `range` (> 0).
    static PortalBanner At(float range, float distance) {
        const float p = Mathf::Clamp01(Mathf::Clamp(range - distance, 0.0f, range) / range);
        return {3.9374f - 3.7874f * p, 0.6f - 0.4f * p};
    }
    // The shown scale eases toward the target, reaching it in about a tenth of a second.
    static float Ease(float current, float target, float frameTime) {
        return Mathf::Lerp(current, target, Mathf::Clamp01(10 * frameTime));
    }
};

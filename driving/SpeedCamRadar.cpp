#include "driving/SpeedCamRadar.h"

#include "platform/Engine.h"
#include "platform/SafeIndex.h"
#include "platform/UI.h"

namespace {
const StaticReset kStatics([] { SpeedCamRadar::instance.reset(); });
}  // namespace

void SpeedCamRadar::Awake() { instance = this; }

// A scene event with an index past the list changes nothing.
void SpeedCamRadar::changeSprite(int i) {
    Sprite** s = At(sprites, i, "SpeedCamRadar.sprites");
    if (!s) return;
    if (auto* img = sprite.get()) img->sprite = *s;
}

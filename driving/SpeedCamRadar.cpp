#include "driving/SpeedCamRadar.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { SpeedCamRadar::instance.reset(); });
}  // namespace

void SpeedCamRadar::Awake() { NOT_BUILT(); }
void SpeedCamRadar::changeSprite(int i) { NOT_BUILT(); }

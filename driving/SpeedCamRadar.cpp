#include "driving/SpeedCamRadar.h"

#include "platform/Log.h"

void SpeedCamRadar::Awake() { NOT_BUILT(); }
void SpeedCamRadar::changeSprite(int i) { NOT_BUILT(); }

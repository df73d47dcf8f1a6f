/*
 * Empties the shared references to the button panel and the radar.
 */
#include "driving/DrivingStatics.h"

#include "driving/SpeedCamRadar.h"
#include "driving/TVX_MobileButtons.h"

void ResetDrivingStatics() {
    TVX_MobileButtons::instance.reset();
    SpeedCamRadar::instance.reset();
}

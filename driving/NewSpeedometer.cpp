#include "driving/NewSpeedometer.h"

#include "platform/Log.h"

void NewSpeedometer::Start() { NOT_BUILT(); }
void NewSpeedometer::Update() { NOT_BUILT(); }
void NewSpeedometer::UpdateUIText() { NOT_BUILT(); }
void NewSpeedometer::SetThrottleColor(float fillAmount) { NOT_BUILT(); }

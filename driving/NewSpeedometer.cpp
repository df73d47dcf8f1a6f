#include "driving/NewSpeedometer.h"

#include <cmath>
#include <string>

#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/UI.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// Nearest whole number, a half going to the even neighbour (72.5 -> 72).
int RoundHalfEven(float v) {
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(std::nearbyint(v));
}
}  // namespace

void NewSpeedometer::Start() {
    if (carController) return;
    carController = ActivePlayerCar();
}

void NewSpeedometer::Update() {
    // A parked car is disabled: the dial keeps its last reading.
    auto* car = carController.get();
    if (!car || !car->isActiveAndEnabled()) return;
    UpdateUIText();
}

void NewSpeedometer::UpdateUIText() {
    auto* car = carController.get();
    auto* vc = car ? car->controller.get() : nullptr;
    if (!vc) return;
    speedValue = RoundHalfEven(vc->speed);
    gearValue = vc->currentGear;
    // A car set up without a rev limit shows an empty bar rather than NaN.
    float fill = vc->maxEngineRPM > 0 ? vc->engineRPM / vc->maxEngineRPM : 0.0f;
    if (!std::isfinite(fill)) fill = 0;
    fill = Mathf::Clamp01(fill);
    if (auto* t = speedValueTxt.get()) t->text = std::to_string(speedValue);
    if (auto* t = gearValueTxt.get()) t->text = std::to_string(gearValue);
    if (auto* bar = throttleFill.get()) bar->fillAmount = fill;
    SetThrottleColor(fill);
}

void NewSpeedometer::SetThrottleColor(float fillAmount) {
    auto* bar = throttleFill.get();
    if (!bar) return;
    if (fillAmount < 0.6f)
        bar->color = color;
    else if (fillAmount < 0.9f)
        bar->color = color1;
    else
        bar->color = color2;
}

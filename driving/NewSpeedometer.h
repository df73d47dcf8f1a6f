#pragma once
// The HUD speedometer with gear and tachometer bar.
#include "platform/Component.h"
#include "platform/Math.h"

class Image;
class TVX_CarController;
class Text;

class NewSpeedometer : public Behaviour {
public:
    Ref<TVX_CarController> carController;
    int speedValue = 0;
    Ref<Text> speedValueTxt;
    int gearValue = 0;
    Ref<Text> gearValueTxt;
    // Tachometer bar (fill 0..1).
    Ref<Image> throttleFill;
    // Bar colours: below 60 %, below 90 %, from 90 %.
    Color color{0, 1, 1, 1};
    Color color1{0, 1, 0, 1};
    Color color2{1, 0, 0, 1};

    void Start() override;
    void Update() override;

    void UpdateUIText();
    void SetThrottleColor(float fillAmount);
};

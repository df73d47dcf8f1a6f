#pragma once
// A car's own camera distances and heights; when the car becomes the driven
// car it animates the gameplay camera (or the chase camera) to them.
#include "platform/Component.h"

class CustomCameraAngle : public Behaviour {
public:
    // The gameplay camera's DistanceDefault and UpDefault for this car (open world).
    float cameraDistance = 0;
    float cameraHeight = 0;
    float cameraXRotation = 0.69f;
    // The chase camera's distance, height and pitch in career mode.
    float TvxCamDistance = 0;
    float TvxCamHeight = 0;
    float TpsPitchAngle = 0.5f;
    float ArenaTvxTpsDistance = 9.5f;
    float ArenaTvxTpsHeight = 2.19f;
    // The gameplay camera's pitch clamp becomes -30..30 when the car starts.
    bool OnlyRotation = false;
    // The level manager also calls setCamera in career and demolition levels.
    bool AdjustInCareerMode = false;
    // State of the running camera animation.
    float elapsedTime = 0;
    float currentDis = 0;
    float targetDis = 0;
    float currentHeight = 0;
    float targetHeight = 0;
    float duration = 0;

    void Start() override;

    void setCamera();
    // The mode's camera animation over 0.1 s.
    Routine AnimateCamera();
};

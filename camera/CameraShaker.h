#pragma once
// Switching it on shakes its camera once.
#include "platform/Animation.h"
#include "platform/Component.h"
#include "platform/Math.h"

class Transform;

class CameraShaker : public Behaviour {
public:
    Ref<Transform> camTransform;
    float shakeDuration = 0;
    float strength = 0;
    int Vibrato = 0;
    float Randomnes = 0;
    bool snaping = false;
    bool FadeOut = false;
    // Not used by the shake.
    float shakeAmount = 0.7f;
    float decreaseMultiplier = 1;
    float shakeRadius = 1;
    float amount = 0.5f;
    float speed = 5;
    AnimationCurve decreaseCurve;
    // Local position when switched on (not used afterwards).
    Vector3 originalPos;

    void Awake() override;
    void OnEnable() override;

    Routine Shake();
};

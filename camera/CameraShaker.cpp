/*
 * Each enabling starts a coroutine that waits one frame and then shakes the object once.
 */
#include "camera/CameraShaker.h"

#include "platform/Transform.h"
#include "platform/tween/Tween.h"

void CameraShaker::Awake() {
    if (!camTransform) camTransform = transform();
}

void CameraShaker::OnEnable() {
    if (auto* t = camTransform.get()) originalPos = t->localPosition();
    StartCoroutine(Shake());
}

Routine CameraShaker::Shake() {
    co_await next_frame();
    // Switched off again before the frame was out: no shake.
    if (!isActiveAndEnabled()) co_return;
    // Moves this component's own transform; camTransform only supplies originalPos.
    DOShakePosition(transform(), shakeDuration, strength, Vibrato, Randomnes, snaping, FadeOut,
                    ShakeRandomness::Full);
}

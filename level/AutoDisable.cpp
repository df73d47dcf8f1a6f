#include "level/AutoDisable.h"

#include "platform/GameObject.h"

void AutoDisable::OnEnable() {
    // Each showing gets one full wait, however the last one ended.
    StopAllCoroutines();
    StartCoroutine(DisableRoutine());
}

void AutoDisable::OnDisable() { StopAllCoroutines(); }

Routine AutoDisable::DisableRoutine() {
    co_await wait_seconds(DisableTime);
    if (auto* dependent = DependentObjects.get()) dependent->SetActive(false);
    gameObject()->SetActive(false);
}

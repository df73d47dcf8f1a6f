#include "core/LoadingBar.h"

#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
constexpr float kDuration = 1.5f;
}

void LoadingBar::OnEnable() {
    Time::timeScale = 1;
    StartCoroutine(Fill());
}

Routine LoadingBar::Fill() {
    float elapsed = 0;
    for (;;) {
        co_await end_of_frame();
        elapsed += Time::deltaTime;
        if (elapsed >= kDuration) break;
        float t = Mathf::Clamp01(elapsed / kDuration);
        float fill = 0.97f * t;
        if (auto* f = fillImage.get()) f->fillAmount = fill;
        if (auto* l = fill_logo.get()) l->fillAmount = fill >= 0.9f ? 1.0f : fill;
        if (auto* p = percentage.get()) p->text = std::to_string(Mathf::RoundToInt(99.0f * t)) + "%";
    }
    if (auto* f = fillImage.get()) f->fillAmount = 1;
    if (auto* l = fill_logo.get()) l->fillAmount = 1;
    if (auto* p = percentage.get()) p->text = "100%";
    co_await wait_seconds(0.5f);
    isAd = false;
}

void LoadingBar::LoadScene(const std::string&) {
    if (auto* f = fillImage.get()) f->fillAmount = 0;
    if (auto* p = percentage.get()) p->text = "0%";
    if (isAd) {
        if (auto* t = loadingText.get()) t->SetActive(false);
        if (auto* a = adText.get()) a->SetActive(true);
    }
}

#include "core/SplashScreen.h"

#include <string>

#include "ads/AppOpenAdManager.h"
#include "core/GameManager.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
constexpr float kDuration = 5.0f;
}

void SplashScreen::Start() {
    if (auto* f = fillImage.get()) f->fillAmount = 0;
    if (auto* p = percentage.get()) p->text = "0%";
    StartCoroutine(Progress());
    Application::targetFrameRate = Screen::refreshRate;
    Screen::sleepTimeout = Screen::NeverSleep;
}

Routine SplashScreen::Progress() {
    float elapsed = 0;
    for (;;) {
        co_await end_of_frame();
        elapsed += Time::deltaTime;
        if (elapsed >= kDuration) break;
        float t = Mathf::Clamp01(elapsed / kDuration);
        float fill = 0.97f * t;
        if (auto* f = fillImage.get()) f->fillAmount = fill;
        if (auto* l = Fill_Logo.get()) l->fillAmount = fill >= 0.9f ? 1.0f : fill;
        if (auto* p = percentage.get()) p->text = std::to_string(Mathf::RoundToInt(99.0f * t)) + "%";
    }
    if (auto* f = fillImage.get()) f->fillAmount = 1;
    if (auto* l = Fill_Logo.get()) l->fillAmount = 1;
    if (auto* p = percentage.get()) p->text = "100%";
    AppOpenAdManager::Instance()->isFirstShow = true;
    co_await wait_seconds(1);
    SceneManager::LoadSceneAsync(GameManager::Menu);
}

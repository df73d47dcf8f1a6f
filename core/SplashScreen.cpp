/*
 * Resets the bar, then runs one coroutine from the fill to the menu load.
 */
#include "core/SplashScreen.h"

#include "ads/AppOpenAdManager.h"
#include "core/GameManager.h"
#include "core/ProgressFill.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
constexpr float kDuration = 5.0f;
}

void SplashScreen::Start() {
    ResetProgress(fillImage, percentage);
    StartCoroutine(Progress());
    Application::targetFrameRate = Screen::refreshRate;
    Screen::sleepTimeout = Screen::NeverSleep;
}

Routine SplashScreen::Progress() {
    co_await FillProgress(fillImage, Fill_Logo, percentage, kDuration);
    // Set only once the bar is full, and before the pause, so the flag already holds during that
    // second and the menu load.
    AppOpenAdManager::Instance()->isFirstShow = true;
    co_await wait_seconds(1);
    SceneManager::LoadSceneAsync(GameManager::Menu);
}

/*
 * Runs a check loop that lasts only while the device is online: the first failed check raises the
 * panel, hides the rectangle advert and ends the loop, and Retry starts it anew. Separately, one
 * early reading sets CurrentConnection.
 */
#include "ads/checkInternet.h"

#include "ads/AdsManager.h"
#include "core/KeepFirst.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"

namespace {
constexpr float kFirstReading = 5.0f;
constexpr float kOnlineInterval = 10.0f;
constexpr float kRetryWait = 0.1f;

const StaticReset kStatics([] { checkInternet::instance.reset(); });

bool Reachable() { return Application::internetReachability != Application::Reachability::NotReachable; }
}  // namespace

void checkInternet::Awake() {
    if (!KeepFirst(instance, this)) return;
}

void checkInternet::Start() {
    StartCoroutine(CheckCycle());
    StartCoroutine(FirstConnectionReading());
}

Routine checkInternet::FirstConnectionReading() {
    co_await wait_seconds(kFirstReading);
    CurrentConnection = Reachable() ? InternetConnection::Connected : InternetConnection::NotConnected;
}

Routine checkInternet::CheckCycle() {
    Running = true;
    for (;;) {
        // Real time keeps the checks going while game time is paused. The wait is 5 s at first, 10
        // s after a success and 0.1 s after a retry.
        co_await wait_real_seconds(waitTime);
        if (!Reachable()) break;
        Show(PanelToShow, false);
        waitTime = kOnlineInterval;
        if (CurrentConnection == InternetConnection::NotConnected) {
            CurrentConnection = InternetConnection::Connected;
            retryClicked = false;
        }
    }
    Show(PanelToShow, true);
    if (auto* ads = AdsManager::Insatance.get()) ads->HideMRecAdBanner();
    Running = false;
    if (CurrentConnection == InternetConnection::Connected)
        CurrentConnection = InternetConnection::NotConnected;
    retryClicked = false;
}

void checkInternet::Retry() {
    // Ignores a press while a check is pending, so that repeated presses do not start a second
    // loop.
    if (Running) return;
    retryClicked = true;
    waitTime = kRetryWait;
    StartCoroutine(CheckCycle());
}

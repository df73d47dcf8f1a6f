#include "ads/MrecBannerHandler.h"

#include "ads/AdsManager.h"

namespace {
constexpr float kShowDelay = 0.4f;
}  // namespace

void MrecBannerHandler::OnEnable() { StartCoroutine(ShowAfterDelay()); }

void MrecBannerHandler::OnDisable() {
    StopAllCoroutines();
    if (auto* ads = AdsManager::Insatance.get()) ads->HideMRecAdBanner();
}

Routine MrecBannerHandler::ShowAfterDelay() {
    // Real time: on the pause panel game time stands still.
    co_await wait_real_seconds(kShowDelay);
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowMRecAdBanner();
}

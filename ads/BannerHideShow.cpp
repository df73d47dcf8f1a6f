#include "ads/BannerHideShow.h"

#include "ads/AdsManager.h"
#include "platform/Engine.h"

namespace {
const StaticReset kStatics([] { BannerHideShow::panelsUp = 0; });
}  // namespace

void BannerHideShow::OnEnable() {
    ++panelsUp;
    if (auto* ads = AdsManager::Insatance.get()) ads->HideBanner();
}

void BannerHideShow::OnDisable() {
    if (panelsUp > 0) --panelsUp;
    // The pause panel closing over the driving controls must not bring the banner over them.
    if (panelsUp > 0) return;
    if (auto* ads = AdsManager::Insatance.get()) ads->ShowBanner();
}

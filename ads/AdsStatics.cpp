/*
 * Clears the advert classes' shared state in one call, partly by direct assignment and partly
 * through their own ResetStatics. OnAdmobInterClosed becomes an empty list, so earlier listeners
 * must subscribe again, and panelsUp returns to 0 without any panel's OnDisable running.
 */
#include "ads/AdsStatics.h"

#include "ads/AdMob_InterstitialHandler.h"
#include "ads/AdsManager.h"
#include "ads/AdsMediatorManagerQN.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAdManager.h"
#include "ads/BannerHideShow.h"
#include "ads/Data.h"
#include "ads/checkInternet.h"

void ResetAdsStatics() {
    AdsManager::Insatance.reset();
    AdsManager::TimeDurationThreshold = 20;
    AdsManager::failOverAds = false;
    AdsManager::isInterstialAdPresent = false;
    AdsManager::isBannerAdPresent = false;
    AdsManager::isRectBannerAdPresent = false;
    AdsMediatorManagerQN::instance.reset();
    AdMob_InterstitialHandler::OnAdmobInterClosed = EventList<>{};
    AppOpenAdLauncher::instance.reset();
    AppOpenAdManager::ResetStatics();
    Data::ResetStatics();
    BannerHideShow::panelsUp = 0;
    checkInternet::instance.reset();
}

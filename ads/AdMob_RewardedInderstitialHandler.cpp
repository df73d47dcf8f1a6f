/*
 * Holds one AdMob rewarded interstitial, shows it when asked and pays its reward on closing. Start
 * waits waitTime and then requests an advert; a successful load stores it, attaches the
 * notifications and sets isLoaded. playRewardedVideo shows the held advert or, with none ready,
 * requests another and returns false, so a failed load is made good by a later attempt to show.
 * The earned-reward callback fetches the next advert but pays nothing.
 */
#include "ads/AdMob_RewardedInderstitialHandler.h"

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "ads/FallbackHop.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "services/AdRevenueReport.h"

namespace {
using Self = AdMob_RewardedInderstitialHandler;
}  // namespace

void AdMob_RewardedInderstitialHandler::Start() { StartCoroutine(RequestAfterWait()); }

Routine AdMob_RewardedInderstitialHandler::RequestAfterWait() {
    co_await wait_seconds(waitTime);
    requestAd();
}

void AdMob_RewardedInderstitialHandler::requestAd() {
    if (!AdsManager::IsConfigured(rewardAdUnitId)) {
        Debug::LogWarning("AdMob_RewardedInderstitialHandler: " + gameObject()->name +
                          " has no unit id configured");
        return;
    }
    FallbackAdNetwork::LoadRewardedInterstitial(
        rewardAdUnitId, AdRequest{},
        OnMainThread(this, [](Self& h, const std::shared_ptr<FallbackAd>& ad,
                              const std::optional<AdError>& error) {
            // A failed load clears isLoaded but leaves rewardedAd as it was, which is why
            // playRewardedVideo tests both.
            if (error) {
                h.isLoaded = false;
                Debug::Log("Rewarded interstitial ad failed to load an ad with error : " + error->message);
                return;
            }
            if (!ad) {
                h.isLoaded = false;
                Debug::Log(
                    "Unexpected error: Rewarded interstitial load event fired with null ad and null error.");
                return;
            }
            h.rewardedAd = ad;
            ForwardNotifications(*ad, &h);
            // Set last, once the advert is stored and its notifications are attached, so that an
            // advert offered for showing can already report its closing.
            h.isLoaded = true;
        }));
}

// True means that Show was called, not that the advert was watched to the end. On false a load has
// been asked for, but the caller does not wait for it and can try another source at once.
bool AdMob_RewardedInderstitialHandler::playRewardedVideo() {
    // Offline a held advert cannot be shown either: that is nothing ready, not a show.
    if (!rewardedAd || !isLoaded || !rewardedAd->CanShowAd()) {
        isLoaded = false;
        requestAd();
        return false;
    }
    rewardedAd->Show(OnMainThread(this, [](Self& s, const AdReward& r) { s.OnUserEarnedReward(r); }));
    return true;
}

// Clearing isLoaded keeps the used advert from being offered again. The payout is left to
// OnAdClosed; paying here too would count one advert twice.
void AdMob_RewardedInderstitialHandler::OnUserEarnedReward(const AdReward&) {
    isLoaded = false;
    requestAd();
}

void AdMob_RewardedInderstitialHandler::OnAdPaid(const AdValue& value) {
    AdRevenueReport::Paid(value, AppmetricaAnalytics::AdFormat::Rewarded, rewardAdUnitId);
}

void AdMob_RewardedInderstitialHandler::OnAdImpression() {
    Debug::Log("Rewarded interstitial ad recorded an impression.");
}

void AdMob_RewardedInderstitialHandler::OnAdClicked() { Debug::Log("Rewarded interstitial ad was clicked."); }

void AdMob_RewardedInderstitialHandler::OnAdOpened() {
    Debug::Log("Rewarded interstitial ad has presented.");
}

void AdMob_RewardedInderstitialHandler::OnAdClosed() {
    Debug::Log("Rewarded interstitial ad has dismissed presentation.");
    // Paid on closing, as this format is: the advert ran its time before it could close.
    isLoaded = false;
    AdsManager::isInterstialAdPresent = false;
    Data::RewardedAdWatched();
}

void AdMob_RewardedInderstitialHandler::OnAdFailedToOpen(const AdError&) {
    AdsManager::isInterstialAdPresent = false;
    isLoaded = false;
    Debug::Log("Admob:riad:FailedToShow:HCPM");
}

/*
 * Holds one AdMob rewarded video and shows it when asked. Start requests the first advert after a
 * short wait; closing one requests the next, and a show that finds nothing ready requests again
 * and reports false. The earned-reward callback only sets givereward, and the next Update pays, so
 * an advert closed without that callback pays nothing.
 */
#include "ads/AdMob_RewardedVideoHandler.h"

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "ads/FallbackHop.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "services/AdRevenueReport.h"
#include "services/Firebasecall.h"

namespace {
void FirebaseEvent(const std::string& name) {
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
}
using Self = AdMob_RewardedVideoHandler;
}  // namespace

void AdMob_RewardedVideoHandler::Start() { StartCoroutine(RequestAfterWait()); }

Routine AdMob_RewardedVideoHandler::RequestAfterWait() {
    co_await wait_seconds(waitTime);
    RequestAd();
}

// The flag is cleared before paying, so a reward is paid in one frame and not repeated in the
// next.
void AdMob_RewardedVideoHandler::Update() {
    if (!givereward) return;
    givereward = false;
    Data::RewardedAdWatched();
    FirebaseEvent("_Rewarded_rewardedadearned_" + gameObject()->name);
}

// The held advert is replaced only when a load succeeds. A failed load leaves the old pointer in
// place, so ShowRewardedAdmobCheck has to ask CanShowAd as well as test for null.
void AdMob_RewardedVideoHandler::RequestAd() {
    if (!AdsManager::IsConfigured(rewardAdUnitId)) {
        Debug::LogWarning("AdMob_RewardedVideoHandler: " + gameObject()->name + " has no unit id configured");
        return;
    }
    FallbackAdNetwork::LoadRewarded(rewardAdUnitId, AdRequest{},
                                    OnMainThread(this, [](Self& h, const std::shared_ptr<FallbackAd>& ad,
                                                          const std::optional<AdError>& error) {
                                        if (error || !ad)
                                            return;  // not tried again until the next show is attempted
                                        h.rewardedAd = ad;
                                        ForwardNotifications(*ad, &h);
                                    }));
}

// Checks and shows in one step: true means Show was called, false means nothing was ready and a
// new load was asked for. Calling it merely to learn whether an advert is ready would open one.
bool AdMob_RewardedVideoHandler::ShowRewardedAdmobCheck() {
    if (!rewardedAd || !rewardedAd->CanShowAd()) {
        RequestAd();
        return false;
    }
    rewardedAd->Show(OnMainThread(this, [](Self& s, const AdReward& r) { s.OnUserEarnedReward(r); }));
    FirebaseEvent(gameObject()->name + "_Shown_");
    return true;
}

void AdMob_RewardedVideoHandler::OnUserEarnedReward(const AdReward&) { givereward = true; }

void AdMob_RewardedVideoHandler::OnAdPaid(const AdValue& value) {
    AdRevenueReport::Paid(value, AppmetricaAnalytics::AdFormat::Rewarded, rewardAdUnitId);
}

void AdMob_RewardedVideoHandler::OnAdImpression() { Debug::Log("Rewarded ad recorded an impression."); }

void AdMob_RewardedVideoHandler::OnAdClicked() { Debug::Log("Rewarded ad was clicked."); }

void AdMob_RewardedVideoHandler::OnAdOpened() { Debug::Log("Rewarded ad full screen content opened."); }

// Runs whether or not a reward was earned; the payout hangs on givereward alone.
void AdMob_RewardedVideoHandler::OnAdClosed() {
    Debug::Log("Rewarded ad full screen content closed.");
    Debug::Log("Rewarded ad closed: the next one is requested");
    AdsManager::isInterstialAdPresent = false;
    RequestAd();
}

// Requests nothing itself; the next ShowRewardedAdmobCheck that finds the advert unusable does
// that.
void AdMob_RewardedVideoHandler::OnAdFailedToOpen(const AdError& error) {
    Debug::Log("Rewarded ad failed to open full screen content with error : " + error.message);
    AdsManager::isInterstialAdPresent = false;
}

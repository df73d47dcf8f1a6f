/*
 * Keeps one AdMob interstitial ready and shows it on request, either as a plain advert or in place
 * of a rewarded video. A request moves LoadingStatus to Loading, and its answer moves it on to
 * Loaded or back to NotLoaded. Closing the advert clears the on-screen flag shared through
 * AdsManager, requests the next one and raises OnAdmobInterClosed. A reward that is due is only
 * flagged on closing; the next Update pays it.
 */
#include "ads/AdMob_InterstitialHandler.h"

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "ads/FallbackHop.h"
#include "core/PrefsManager.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"
#include "services/AdRevenueReport.h"
#include "services/Firebasecall.h"

namespace {
const StaticReset kStatics([] { AdMob_InterstitialHandler::OnAdmobInterClosed = EventList<>{}; });

void FirebaseEvent(const std::string& name) {
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
}
}  // namespace

void AdMob_InterstitialHandler::Start() {
    if (dontDestroyOnLoad) DontDestroyOnLoad(gameObject());
    if (PrefsManager::RemoveAds() == 0) requestInterstitial();
}

// Pays the reward flagged by OnAdClosed. The flag is cleared before the payout, so one closed
// advert pays in one frame and not again in the next.
void AdMob_InterstitialHandler::Update() {
    if (!givereward) return;
    givereward = false;
    Data::RewardedAdWatched();
    FirebaseEvent("Rewarded_" + gameObject()->name + "_Done");
    isrewarded = false;
}

// Does nothing while a load is running. An advert still held is destroyed first, so a call in the
// Loaded state gives up a ready advert and leaves nothing to show until the new load succeeds.
void AdMob_InterstitialHandler::requestInterstitial() {
    if (LoadingStatus == AdsLoading::Loading) return;
    adUnitId = interstitialID;
    if (!AdsManager::IsConfigured(adUnitId)) {
        Debug::LogWarning("AdMob_InterstitialHandler: " + gameObject()->name + " has no unit id configured");
        LoadingStatus = AdsLoading::NotLoaded;
        return;
    }
    LoadingStatus = AdsLoading::Loading;
    if (interstitial) {
        interstitial->Destroy();
        interstitial.reset();
    }
    FallbackAdNetwork::LoadInterstitial(
        adUnitId, AdRequest{},
        OnMainThread(this, [](AdMob_InterstitialHandler& h, const std::shared_ptr<FallbackAd>& ad,
                              const std::optional<AdError>& error) {
            if (error || !ad) {
                // Not tried again: this handler stays empty until the next start of the game.
                h.LoadingStatus = AdsLoading::NotLoaded;
                return;
            }
            h.LoadingStatus = AdsLoading::Loaded;
            h.interstitial = ad;
            // The listeners belong to this one advert object, so each successful load has to
            // attach them again; without the closed one neither the reward nor the next request
            // would follow.
            ad->paid.AddListener(OnMainThread(
                &h, [](AdMob_InterstitialHandler& self, const AdValue& v) { self.OnAdPaid(v); }));
            ad->fullScreenClosed.AddListener(
                OnMainThread(&h, [](AdMob_InterstitialHandler& self) { self.OnAdClosed(); }));
            ad->fullScreenFailed.AddListener(OnMainThread(
                &h, [](AdMob_InterstitialHandler& self, const AdError& e) { self.OnAdFailedToOpen(e); }));
        }));
}

// The status is tested as well as the pointer, because after a failed opening the object is still
// held while the status is already NotLoaded.
bool AdMob_InterstitialHandler::IsInterstitialReady() {
    return LoadingStatus == AdsLoading::Loaded && interstitial && interstitial->CanShowAd();
}

void AdMob_InterstitialHandler::ShowInterstitial(bool rewarded) {
    if (!IsInterstitialReady()) return;
    // Stored before Show, because OnAdClosed reads it to decide whether a reward is due.
    isrewarded = rewarded;
    FirebaseEvent("Admob_Interstitial_Shown");
    if (rewarded)
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Admob", "Admob_InterRewarded");
    else
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Admob", "Admob_Interstitial");
    interstitial->Show();
}

void AdMob_InterstitialHandler::OnAdPaid(const AdValue& value) {
    AdRevenueReport::Paid(value, AppmetricaAnalytics::AdFormat::Interstitial, interstitialID);
}

void AdMob_InterstitialHandler::OnAdClosed() {
    AdsManager::isInterstialAdPresent = false;
    if (isrewarded) givereward = true;
    LoadingStatus = AdsLoading::NotLoaded;
    // The next load starts before the listeners are told, so a listener that asks
    // IsInterstitialReady already finds the used advert gone.
    requestInterstitial();
    if (OnAdmobInterClosed.GetListenerCount() > 0) OnAdmobInterClosed.Invoke();
}

void AdMob_InterstitialHandler::OnAdFailedToOpen(const AdError&) {
    AdsManager::isInterstialAdPresent = false;
    LoadingStatus = AdsLoading::NotLoaded;
}

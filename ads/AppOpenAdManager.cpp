/*
 * Holds one app-open advert and cycles it: LoadAOA requests, OnLoaded stores, ShowAdIfAvailable
 * shows, and closing or failing to show starts the next load. Network answers are moved to the
 * main thread and look the shared object up again there, so an answer arriving after ResetStatics
 * does not touch the destroyed one. The first advert to load is tried at once; later ones wait for
 * a ShowAdIfAvailable call.
 */
#include "ads/AppOpenAdManager.h"

#include "ads/AdsManager.h"
#include "core/PrefsManager.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/services/AdNetworks.h"
#include "services/AdRevenueReport.h"

namespace {
const StaticReset kStatics([] { AppOpenAdManager::ResetStatics(); });
}  // namespace

AppOpenAdManager* AppOpenAdManager::Instance() {
    if (!instance) instance = std::make_unique<AppOpenAdManager>();
    return instance.get();
}

void AppOpenAdManager::ResetStatics() { instance.reset(); }

void AppOpenAdManager::LoadAOA() {
    if (ad) {
        ad->Destroy();
        ad.reset();
    }
    // A new advert could be allocated at the old one's address, and RegisterNotifications would
    // then take it for already registered.
    registeredFor_ = nullptr;
    if (!AdsManager::IsConfigured(ID_ANDROID)) {
        if (!warnedUnconfigured_)
            Debug::LogWarning(
                "AppOpenAdManager: no app-open unit id is configured (ads.admob.appOpenUnitId)");
        warnedUnconfigured_ = true;
        return;
    }
    isRequesting = true;
    // Two quick loads on a new object get numbers 1 and 2; answer 1 then finds request_ at 2 and
    // is dropped, leaving isRequesting true until answer 2.
    const uint64_t request = ++request_;
    FallbackAdNetwork::LoadAppOpen(
        ID_ANDROID, AdOrientation::Landscape, AdRequest{},
        [request](std::shared_ptr<FallbackAd> loaded, std::optional<AdError> error) {
            Engine::Get().RunOnMainThread([loaded, failed = error.has_value(), request] {
                if (auto* m = Existing()) m->OnLoaded(loaded, failed, request);
            });
        });
}

void AppOpenAdManager::OnLoaded(std::shared_ptr<FallbackAd> loaded, bool failed, uint64_t request) {
    if (request != request_) return;
    isRequesting = false;
    if (failed || !loaded) return;
    ad = std::move(loaded);
    if (!isFirstShow) {
        // Loaded while the splash still fills: the cold start's one chance.
        ShowAdIfAvailable();
        // Set after the attempt, whether or not the advert appeared. A failed load returns earlier
        // and so keeps the chance for the next one.
        isFirstShow = true;
    }
}

void AppOpenAdManager::ShowAdIfAvailable() {
    if (isShowingAd) return;
    if (PrefsManager::RemoveAds() != 0) return;
    if (!ad) {
        // After the cold start this call shows nothing: the advert it loads waits for the next
        // call.
        LoadAOA();
        return;
    }
    RegisterNotifications();
    if (!ad->CanShowAd()) return;
    if (AdsManager::isBannerAdPresent)
        if (auto* ads = AdsManager::Insatance.get()) ads->HideBannerAppOpen();
    if (AdsManager::isRectBannerAdPresent)
        if (auto* ads = AdsManager::Insatance.get()) ads->HideMRecAdBanner();
    ad->Show();
}

void AppOpenAdManager::RegisterNotifications() {
    if (registeredFor_ == ad.get()) return;
    registeredFor_ = ad.get();
    // The network may call from its service thread: each notification runs on
    // the main thread at the next frame, on the shared object if it still exists.
    auto hop = [](auto fn) {
        Engine::Get().RunOnMainThread([fn] {
            if (auto* m = Existing()) fn(*m);
        });
    };
    ad->fullScreenOpened.AddListener([hop] { hop([](AppOpenAdManager& m) { m.OnAdOpened(); }); });
    ad->fullScreenClosed.AddListener([hop] { hop([](AppOpenAdManager& m) { m.OnAdClosed(); }); });
    ad->fullScreenFailed.AddListener(
        [hop](const AdError& e) { hop([e](AppOpenAdManager& m) { m.OnAdFailedToShow(e); }); });
    ad->paid.AddListener([hop](const AdValue& v) { hop([v](AppOpenAdManager& m) { m.OnAdPaid(v); }); });
}

void AppOpenAdManager::OnAdOpened() { isShowingAd = true; }

void AppOpenAdManager::OnAdClosed() {
    if (AdsManager::isBannerAdPresent)
        if (auto* ads = AdsManager::Insatance.get()) ads->ShowBanner();
    isShowingAd = false;
    // The shown advert is spent, so LoadAOA destroys it and requests its successor.
    LoadAOA();
}

void AppOpenAdManager::OnAdFailedToShow(const AdError&) { LoadAOA(); }

void AppOpenAdManager::OnAdPaid(const AdValue& value) {
    AdRevenueReport::Paid(value, AppmetricaAnalytics::AdFormat::AppOpen, ID_ANDROID);
}

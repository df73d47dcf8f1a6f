/*
 * Brings up the advert network and triggers app-open adverts in a fixed chain: Start waits for
 * consent, Begin initialises the network once, and OnAdMobInitialized loads the first advert and
 * then listens for app state changes. Loading and showing are left to the shared AppOpenAdManager.
 */
#include "ads/AppOpenAdLauncher.h"

#include "ads/AdsManager.h"
#include "ads/AppOpenAdManager.h"
#include "ads/FallbackHop.h"
#include "core/KeepFirst.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/Consent.h"
#include "platform/services/Settings.h"

namespace {
const StaticReset kStatics([] { AppOpenAdLauncher::instance.reset(); });
}  // namespace

void AppOpenAdLauncher::Awake() {
    if (!KeepFirst(instance, this)) return;
    appOpenAdManager = AppOpenAdManager::Instance();
    // Set before any load, because LoadAOA makes no request without a configured id. The current
    // id is passed as the default.
    appOpenAdManager->ID_ANDROID =
        Settings::GetString("ads.admob.appOpenUnitId", appOpenAdManager->ID_ANDROID);
}

void AppOpenAdLauncher::Start() {
    Ref<AppOpenAdLauncher> self = this;
    Consent::WhenGranted([self] {
        if (auto* l = self.get()) l->Begin();
    });
}

void AppOpenAdLauncher::Begin() {
    // A second run would initialise again and could add a second foreground listener.
    if (begun_) return;
    begun_ = true;
    FallbackAdNetwork::Initialise(OnMainThread(this, [](AppOpenAdLauncher& l) { l.OnAdMobInitialized(); }));
}

void AppOpenAdLauncher::OnAdMobInitialized() {
    // The shared object is asked afresh each time: a reset of the statics replaces it.
    appOpenAdManager = AppOpenAdManager::Instance();
    appOpenAdManager->LoadAOA();
    Ref<AppOpenAdLauncher> self = this;
    FallbackAdNetwork::appStateChanged.AddListener([self](FallbackAdNetwork::AppState state) {
        if (auto* l = self.get()) l->OnAppStateChanged(state);
    });
}

void AppOpenAdLauncher::OnAppStateChanged(FallbackAdNetwork::AppState state) {
    // While an interstitial is flagged as present, state changes are ignored, so returning from it
    // brings no app-open advert on top.
    if (AdsManager::isInterstialAdPresent) return;
    const bool foreground = state == FallbackAdNetwork::AppState::Foreground;
    Debug::Log(std::string("App State is ") + (foreground ? "Foreground" : "Background"));
    if (foreground) {
        appOpenAdManager = AppOpenAdManager::Instance();
        appOpenAdManager->ShowAdIfAvailable();
    }
}

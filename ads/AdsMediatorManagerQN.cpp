/*
 * Drives the AdMob fall-back: gives the unit ids to their handlers, switches these on in stages
 * and later picks one to show. Ids and handlers are paired by position. The show methods walk the
 * lists from index 0 and stop at the first handler that can show, so the order of the lists is the
 * order of preference. Loading begins only after InitializaAds has been called and consent is
 * granted. The result of a show method tells AdsManager whether to try the next kind of advert.
 */
#include "ads/AdsMediatorManagerQN.h"

#include <algorithm>

#include "ads/AdMob_InterstitialHandler.h"
#include "ads/AdMob_RewardedInderstitialHandler.h"
#include "ads/AdMob_RewardedVideoHandler.h"
#include "ads/AdsManager.h"
#include "core/KeepFirst.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Consent.h"
#include "platform/services/Settings.h"
#include "services/Firebasecall.h"

namespace {
const StaticReset kStatics([] { AdsMediatorManagerQN::instance.reset(); });

constexpr float kFirstWait = 10.0f;
constexpr float kBetweenFormats = 0.1f;
constexpr float kBetweenHandlers = 0.3f;
constexpr float kHandlerWait = 0.01f;

void FirebaseEvent(const std::string& name) {
    if (auto* firebase = Firebasecall::Instance.get()) firebase->Event(name);
}

// Switched on by the mediator with its id; an unconfigured id leaves it off.
template <class Handler>
Handler* Enable(const Ref<Handler>& ref, const std::string& id, std::string Handler::*field) {
    Handler* h = ref.get();
    if (!h) return nullptr;
    if (!AdsManager::IsConfigured(id)) {
        Debug::LogWarning("AdsMediatorManagerQN: " + h->gameObject()->name + " has no unit id configured");
        return nullptr;
    }
    // Written before the object is activated, so that the id is in place when the handler's Start
    // leads to its first request.
    h->*field = id;
    h->gameObject()->SetActive(true);
    h->enabled = true;
    return h;
}
}  // namespace

void AdsMediatorManagerQN::Awake() {
    if (!KeepFirst(instance, this)) return;
    interstitalAdUnitIds = Settings::GetStringList("ads.admob.interstitialUnitIds", interstitalAdUnitIds);
    rewardAdUnitIds = Settings::GetStringList("ads.admob.rewardedUnitIds", rewardAdUnitIds);
    rewardInterstitialAdUnitIds =
        Settings::GetStringList("ads.admob.rewardedInterstitialUnitIds", rewardInterstitialAdUnitIds);
}

// Gives the number of usable pairs, which is the length of the shorter list. With 5 ids and 3
// handlers it logs the error and returns 3; with 2 ids and 3 handlers it returns 2 without a
// message.
template <class Handler>
size_t AdsMediatorManagerQN::Served(const std::vector<std::string>& ids,
                                    const std::vector<Ref<Handler>>& handlers, const char* what) const {
    if (ids.size() > handlers.size())
        Debug::LogError("AdsMediatorManagerQN: " + std::to_string(ids.size()) + " " + what +
                        " unit ids but " + std::to_string(handlers.size()) +
                        " handlers; the ids past the last handler are skipped");
    return std::min(ids.size(), handlers.size());
}

// Index 0 gives "high", 1 gives "medium" and any other index "default". The names end up in
// analytics events, so changing one splits the figures.
std::string AdsMediatorManagerQN::FloorName(int index) {
    return index == 0 ? "high" : index == 1 ? "medium" : "default";
}

void AdsMediatorManagerQN::InitializaAds() {
    if (initializeCalled_) return;
    // Set before consent is known, so repeated calls during the wait do not register a second
    // callback and start the loading twice.
    initializeCalled_ = true;
    if (!Consent::Granted())
        Debug::Log("AdsMediatorManagerQN: the fall-back adverts start once the privacy policy is accepted");
    Ref<AdsMediatorManagerQN> self = this;
    Consent::WhenGranted([self] {
        if (auto* m = self.get()) m->StartStagedLoading();
    });
}

void AdsMediatorManagerQN::StartStagedLoading() { static_cast<void>(StartCoroutine(InitializaAdsRoutine())); }

// The three loaders are started without being awaited, so they can overlap: they begin about 10.0,
// 10.1 and 10.2 seconds after this routine does, while each of them pauses 0.3 seconds after every
// handler.
Routine AdsMediatorManagerQN::InitializaAdsRoutine() {
    co_await wait_seconds(kFirstWait);
    StartCoroutine(LoadInterstitials());
    co_await wait_seconds(kBetweenFormats);
    StartCoroutine(LoadRewardedVideos());
    co_await wait_seconds(kBetweenFormats);
    StartCoroutine(LoadRewardedInterstitials());
}

Routine AdsMediatorManagerQN::LoadInterstitials() {
    CurrentInterId = 0;
    const size_t n = Served(interstitalAdUnitIds, interHandlers, "interstitial");
    for (size_t i = 0; i < n; ++i) {
        Enable(interHandlers[i], interstitalAdUnitIds[i], &AdMob_InterstitialHandler::interstitialID);
        // A handler requests its own advert from Start, so this pause spreads the requests out
        // instead of sending them together.
        co_await wait_seconds(kBetweenHandlers);
    }
    if (n > 0)
        if (auto* first = interHandlers[0].get(); first && first->enabled) first->requestInterstitial();
}

Routine AdsMediatorManagerQN::LoadRewardedVideos() {
    const size_t n = Served(rewardAdUnitIds, rewardedHandlers, "rewarded");
    for (size_t i = 0; i < n; ++i) {
        // Set before Enable, because Start begins its wait with this value; a change after that
        // would not affect the first request.
        if (auto* h = rewardedHandlers[i].get()) h->waitTime = kHandlerWait;
        Enable(rewardedHandlers[i], rewardAdUnitIds[i], &AdMob_RewardedVideoHandler::rewardAdUnitId);
        co_await wait_seconds(kBetweenHandlers);
    }
    co_await wait_seconds(kBetweenFormats);
    if (n > 0)
        if (auto* first = rewardedHandlers[0].get(); first && first->enabled) {
            first->RequestAd();
            priorityStr = FloorName(0);
        }
}

Routine AdsMediatorManagerQN::LoadRewardedInterstitials() {
    const size_t n =
        Served(rewardInterstitialAdUnitIds, RewardedInderstitialHandlers, "rewarded interstitial");
    for (size_t i = 0; i < n; ++i) {
        if (auto* h = RewardedInderstitialHandlers[i].get()) h->waitTime = kHandlerWait;
        Enable(RewardedInderstitialHandlers[i], rewardInterstitialAdUnitIds[i],
               &AdMob_RewardedInderstitialHandler::rewardAdUnitId);
        co_await wait_seconds(kBetweenHandlers);
    }
    co_await wait_seconds(kBetweenFormats);
}

// Readiness is asked separately because the handler's ShowInterstitial returns nothing. The whole
// handler list is walked, not just the part paired with ids, since a handler without a loaded
// advert answers that it is not ready.
bool AdsMediatorManagerQN::showInterstitial(std::string placement, bool isrewarded) {
    for (size_t i = 0; i < interHandlers.size(); ++i) {
        auto* h = interHandlers[i].get();
        if (!h || !h->enabled || !h->IsInterstitialReady()) continue;
        h->ShowInterstitial(isrewarded);
        priorityStr = FloorName(static_cast<int>(i));
        FirebaseEvent("InterstitialShow" + priorityStr + placement);
        return true;
    }
    return false;
}

bool AdsMediatorManagerQN::playRewardedVideo(std::string PlacementName) {
    const size_t n = std::min(rewardAdUnitIds.size(), rewardedHandlers.size());
    for (size_t i = 0; i < n; ++i) {
        auto* h = rewardedHandlers[i].get();
        // The last test also opens the advert, so null and disabled handlers must be ruled out
        // before it. A handler that is passed over as not ready asks for a new load on the way. If
        // index 0 has nothing and index 1 shows, the first asks for a load and priorityStr becomes
        // "medium".
        if (!h || !h->enabled || !h->ShowRewardedAdmobCheck()) continue;
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Admob", "Admob_Rewarded");
        priorityStr = FloorName(static_cast<int>(i));
        FirebaseEvent("RewardedShown" + priorityStr + PlacementName);
        return true;
    }
    return false;
}

// AdsManager calls this after playRewardedVideo has returned false. As there, the handler's own
// call both tests and shows, but priorityStr keeps its earlier value and only the event carries
// the name of the index.
bool AdsMediatorManagerQN::playInterstitialRewardedVideo() {
    const size_t n = std::min(rewardInterstitialAdUnitIds.size(), RewardedInderstitialHandlers.size());
    for (size_t i = 0; i < n; ++i) {
        auto* h = RewardedInderstitialHandlers[i].get();
        if (!h || !h->enabled || !h->playRewardedVideo()) continue;
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::RewardedVideo, "Admob",
                                  "Rewarded_Interstitial");
        FirebaseEvent("Rewarded_interstitial_Shown_" + FloorName(static_cast<int>(i)));
        return true;
    }
    // On false AdsManager goes on to an interstitial that stands in for the rewarded video.
    return false;
}

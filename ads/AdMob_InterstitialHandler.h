#pragma once
// Loads, holds and shows one AdMob interstitial unit.
#include <memory>
#include <string>

#include "platform/Component.h"
#include "platform/EventList.h"

class FallbackAd;
struct AdError;
struct AdReward;
struct AdValue;

// NoInventry is never used.
enum class AdsLoading { Loaded = 0, NotLoaded = 1, Loading = 2, NoInventry = 3 };

class AdMob_InterstitialHandler : public Behaviour {
public:
    // Raised whenever an interstitial of any handler closes.
    static inline EventList<> OnAdmobInterClosed;

    // Set by the mediator.
    std::string interstitialID;
    // Unit id of the request in flight.
    std::string adUnitId;
    std::shared_ptr<FallbackAd> interstitial;
    AdsLoading LoadingStatus = AdsLoading::NotLoaded;
    // Keep the handler across scene loads (scene data).
    bool dontDestroyOnLoad = false;
    // The advert on screen stands in for a rewarded video.
    bool isrewarded = false;
    // A reward is due on the next frame.
    bool givereward = false;

    void Start() override;
    void Update() override;

    void requestInterstitial();
    bool IsInterstitialReady();
    void ShowInterstitial(bool rewarded);

    // Notifications of the loaded advert (closed and failed may come off the main thread).
    void OnAdPaid(const AdValue& value);
    void OnAdClosed();
    void OnAdFailedToOpen(const AdError& error);
};

#pragma once
// Loads, holds and shows one AdMob rewarded-interstitial unit; its reward is
// granted on closing.
#include <memory>
#include <string>

#include "platform/Component.h"

class FallbackAd;
struct AdError;
struct AdReward;
struct AdValue;

class AdMob_RewardedInderstitialHandler : public Behaviour {
public:
    // Set by the mediator.
    std::string rewardAdUnitId;
    std::shared_ptr<FallbackAd> rewardedAd;
    // Delay before the first request; the mediator sets 0.01 s.
    float waitTime = 0.025f;
    // An advert is loaded and not yet used.
    bool isLoaded = false;

    void Start() override;

    void requestAd();
    bool playRewardedVideo();

    // Notifications of the loaded advert (may come off the main thread).
    void OnUserEarnedReward(const AdReward& reward);
    void OnAdPaid(const AdValue& value);
    void OnAdImpression();
    void OnAdClicked();
    void OnAdOpened();
    void OnAdClosed();
    void OnAdFailedToOpen(const AdError& error);

private:
    Routine RequestAfterWait();
};

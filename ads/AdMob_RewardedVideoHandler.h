#pragma once
// Loads, holds and shows one AdMob rewarded-video unit.
#include <memory>
#include <string>

#include "platform/Component.h"

class FallbackAd;
struct AdError;
struct AdReward;
struct AdValue;

class AdMob_RewardedVideoHandler : public Behaviour {
public:
    // Set by the mediator.
    std::string rewardAdUnitId;
    std::shared_ptr<FallbackAd> rewardedAd;
    // Delay before the first request; the mediator sets 0.01 s.
    float waitTime = 0.025f;
    // A reward is due on the next frame.
    bool givereward = false;

    void Start() override;
    void Update() override;

    void RequestAd();
    bool ShowRewardedAdmobCheck();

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

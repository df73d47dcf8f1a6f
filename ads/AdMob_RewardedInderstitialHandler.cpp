#include "ads/AdMob_RewardedInderstitialHandler.h"

#include "platform/Log.h"

void AdMob_RewardedInderstitialHandler::Start() { NOT_BUILT(); }

void AdMob_RewardedInderstitialHandler::requestAd() { NOT_BUILT(); }

bool AdMob_RewardedInderstitialHandler::playRewardedVideo() {
    NOT_BUILT();
    return false;
}

void AdMob_RewardedInderstitialHandler::OnUserEarnedReward(const AdReward& reward) { NOT_BUILT(); }

void AdMob_RewardedInderstitialHandler::OnAdPaid(const AdValue& value) { NOT_BUILT(); }

void AdMob_RewardedInderstitialHandler::OnAdImpression() { NOT_BUILT(); }

void AdMob_RewardedInderstitialHandler::OnAdClicked() { NOT_BUILT(); }

void AdMob_RewardedInderstitialHandler::OnAdOpened() { NOT_BUILT(); }

void AdMob_RewardedInderstitialHandler::OnAdClosed() { NOT_BUILT(); }

void AdMob_RewardedInderstitialHandler::OnAdFailedToOpen(const AdError& error) { NOT_BUILT(); }

Routine AdMob_RewardedInderstitialHandler::RequestAfterWait() {
    NOT_BUILT();
    co_return;
}

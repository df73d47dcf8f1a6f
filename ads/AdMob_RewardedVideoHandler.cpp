#include "ads/AdMob_RewardedVideoHandler.h"

#include "platform/Log.h"

void AdMob_RewardedVideoHandler::Start() { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::Update() { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::RequestAd() { NOT_BUILT(); }

bool AdMob_RewardedVideoHandler::ShowRewardedAdmobCheck() {
    NOT_BUILT();
    return false;
}

void AdMob_RewardedVideoHandler::OnUserEarnedReward(const AdReward& reward) { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::OnAdPaid(const AdValue& value) { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::OnAdImpression() { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::OnAdClicked() { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::OnAdOpened() { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::OnAdClosed() { NOT_BUILT(); }

void AdMob_RewardedVideoHandler::OnAdFailedToOpen(const AdError& error) { NOT_BUILT(); }

Routine AdMob_RewardedVideoHandler::RequestAfterWait() {
    NOT_BUILT();
    co_return;
}

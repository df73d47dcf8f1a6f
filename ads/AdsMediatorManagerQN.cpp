#include "ads/AdsMediatorManagerQN.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { AdsMediatorManagerQN::instance.reset(); });
}  // namespace

void AdsMediatorManagerQN::Awake() { NOT_BUILT(); }

void AdsMediatorManagerQN::InitializaAds() { NOT_BUILT(); }

bool AdsMediatorManagerQN::showInterstitial(std::string placement, bool isrewarded) {
    NOT_BUILT();
    return false;
}

bool AdsMediatorManagerQN::playRewardedVideo(std::string PlacementName) {
    NOT_BUILT();
    return false;
}

bool AdsMediatorManagerQN::playInterstitialRewardedVideo() {
    NOT_BUILT();
    return false;
}

std::string AdsMediatorManagerQN::FloorName(int index) {
    NOT_BUILT();
    return {};
}

Routine AdsMediatorManagerQN::InitializaAdsRoutine() {
    NOT_BUILT();
    co_return;
}

Routine AdsMediatorManagerQN::LoadInterstitials() {
    NOT_BUILT();
    co_return;
}

Routine AdsMediatorManagerQN::LoadRewardedVideos() {
    NOT_BUILT();
    co_return;
}

Routine AdsMediatorManagerQN::LoadRewardedInterstitials() {
    NOT_BUILT();
    co_return;
}

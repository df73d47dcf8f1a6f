#include "ads/AdsManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] {
    AdsManager::Insatance.reset();
    AdsManager::TimeDurationThreshold = 20;
    AdsManager::failOverAds = false;
    AdsManager::isInterstialAdPresent = false;
    AdsManager::isBannerAdPresent = false;
    AdsManager::isRectBannerAdPresent = false;
});
}  // namespace

void AdsManager::Awake() { NOT_BUILT(); }

void AdsManager::Start() { NOT_BUILT(); }

void AdsManager::Update() { NOT_BUILT(); }

void AdsManager::ShowInterstitial() { NOT_BUILT(); }

void AdsManager::ShowRewardedAd() { NOT_BUILT(); }

bool AdsManager::IsInterstitialLoaded() {
    NOT_BUILT();
    return false;
}

void AdsManager::LoadInterstitial() { NOT_BUILT(); }

void AdsManager::LoadRewardedAd() { NOT_BUILT(); }

void AdsManager::ShowBanner() { NOT_BUILT(); }

void AdsManager::HideBanner() { NOT_BUILT(); }

void AdsManager::ShowMRecAdBanner() { NOT_BUILT(); }

void AdsManager::HideMRecAdBanner() { NOT_BUILT(); }

void AdsManager::HideBannerAppOpen() { NOT_BUILT(); }

void AdsManager::HideMRecAdBannerAppOpen() { NOT_BUILT(); }

void AdsManager::OnSdkInitialized() { NOT_BUILT(); }

void AdsManager::OnInterstitialLoaded(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error) { NOT_BUILT(); }

void AdsManager::OnInterstitialDisplayFailed(const AdInfo& adInfo, const AdError& error) { NOT_BUILT(); }

void AdsManager::OnInterstitialHidden(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnInterstitialRevenuePaid(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnRewardedAdLoaded(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error) { NOT_BUILT(); }

void AdsManager::OnRewardedAdDisplayFailed(const AdInfo& adInfo, const AdError& error) { NOT_BUILT(); }

void AdsManager::OnRewardedAdClicked(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnRewardedAdReceivedReward(const AdInfo& adInfo, const AdReward& reward) { NOT_BUILT(); }

void AdsManager::OnRewardedAdHidden(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnRewardedAdRevenuePaid(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnBannerRevenuePaid(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::OnMRecRevenuePaid(const AdInfo& adInfo) { NOT_BUILT(); }

void AdsManager::InitializeInterstitialAds() { NOT_BUILT(); }

void AdsManager::InitializeRewardedAds() { NOT_BUILT(); }

void AdsManager::InitializeBannerAds() { NOT_BUILT(); }

void AdsManager::InitializeMRecAds() { NOT_BUILT(); }

Routine AdsManager::ShowRewardedAdRoutine() {
    NOT_BUILT();
    co_return;
}

#pragma once
// The advert service: the one place screens ask for interstitials and
// rewarded videos. Drives the primary network itself and falls back to the
// AdMob mediator while the remote switch allows it.
#include <string>

#include "platform/Component.h"

struct AdError;
struct AdInfo;
struct AdReward;

class AdsManager : public Behaviour {
public:
    // The first instance created claims it; a later copy removes itself at once.
    static inline Ref<AdsManager> Insatance;
    // Minimum seconds between interstitial attempts; remote "AdFrequency".
    static inline long long TimeDurationThreshold = 20;
    // AdMob fall-back allowed; remote "FailOverAds".
    static inline bool failOverAds = false;
    // A full-screen advert of either network is on screen.
    static inline bool isInterstialAdPresent = false;
    // Shown and not hidden by HideBanner.
    static inline bool isBannerAdPresent = false;
    // Shown and not hidden by HideMRecAdBanner.
    static inline bool isRectBannerAdPresent = false;

    // Settings ("ads.max.*"), read when the component is created; an empty id or
    // a placeholder leaves its format off.
    std::string MaxSdkKey;
    std::string InterstitialAdUnitId;
    std::string RewardedAdUnitId;
    std::string BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
    std::string MRecAdUnitId = "ENTER_MREC_AD_UNIT_ID_HERE";
    // Game seconds since the last interstitial attempt.
    float TimeDuration = 0;
    int interstitialRetryAttempt = 0;
    int rewardedRetryAttempt = 0;
    // An interstitial stands in for a rewarded video; the reward is due when it closes.
    bool RewardedGiven = false;
    // No rewarded request in progress (guards repeated taps).
    bool isShowAd = true;

    void Awake() override;
    void Start() override;
    void Update() override;

    void ShowInterstitial();
    void ShowRewardedAd();
    bool IsInterstitialLoaded();
    void LoadInterstitial();
    void LoadRewardedAd();
    void ShowBanner();
    void HideBanner();
    void ShowMRecAdBanner();
    void HideMRecAdBanner();
    // Hide while leaving the flag set, so it can come back after an app-open advert.
    void HideBannerAppOpen();
    void HideMRecAdBannerAppOpen();

    // Seconds before the next load after `attempt` failures in a row: 2, 4, 8 ... 64.
    static float RetryDelay(int attempt);
    // An id that names a unit: not empty and not a placeholder ("ENTER_..._HERE").
    static bool IsConfigured(const std::string& id);

    // Primary network notifications.
    void OnSdkInitialized();
    void OnInterstitialLoaded(const AdInfo& adInfo);
    void OnInterstitialLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnInterstitialDisplayFailed(const AdInfo& adInfo, const AdError& error);
    void OnInterstitialHidden(const AdInfo& adInfo);
    void OnInterstitialRevenuePaid(const AdInfo& adInfo);
    void OnRewardedAdLoaded(const AdInfo& adInfo);
    void OnRewardedAdLoadFailed(const std::string& adUnitId, const AdError& error);
    void OnRewardedAdDisplayFailed(const AdInfo& adInfo, const AdError& error);
    void OnRewardedAdClicked(const AdInfo& adInfo);
    void OnRewardedAdReceivedReward(const AdInfo& adInfo, const AdReward& reward);
    void OnRewardedAdHidden(const AdInfo& adInfo);
    void OnRewardedAdRevenuePaid(const AdInfo& adInfo);
    void OnBannerRevenuePaid(const AdInfo& adInfo);
    void OnMRecRevenuePaid(const AdInfo& adInfo);

private:
    // Starts the primary network once the player has accepted the privacy policy.
    void StartNetwork();
    void InitializeInterstitialAds();
    void InitializeRewardedAds();
    void InitializeBannerAds();
    void InitializeMRecAds();
    Routine ShowRewardedAdRoutine();
    // The primary network's notifications, forwarded to this component while it lives.
    template <class Event, class Fn>
    void Listen(Event& event, Fn fn);

    bool networkStarted_ = false;
    bool sdkInitialized_ = false;
    bool bannerCreated_ = false;
    bool mrecCreated_ = false;
};

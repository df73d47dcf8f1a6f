#pragma once
// The AdMob fall-back: three ordered lists of unit ids (highest price floor
// first), each served by one handler per id.
#include <string>
#include <vector>

#include "platform/Component.h"

class AdMob_InterstitialHandler;
class AdMob_RewardedInderstitialHandler;
class AdMob_RewardedVideoHandler;

class AdsMediatorManagerQN : public Behaviour {
public:
    // The first instance created claims it.
    static inline Ref<AdsMediatorManagerQN> instance;

    // Unit ids, highest floor first (settings).
    std::vector<std::string> interstitalAdUnitIds;
    std::vector<std::string> rewardAdUnitIds;
    std::vector<std::string> rewardInterstitialAdUnitIds;
    // One disabled handler per id (scene data).
    std::vector<Ref<AdMob_InterstitialHandler>> interHandlers;
    std::vector<Ref<AdMob_RewardedVideoHandler>> rewardedHandlers;
    std::vector<Ref<AdMob_RewardedInderstitialHandler>> RewardedInderstitialHandlers;
    int CurrentInterId = 0;
    // Floor name of the last logged request or show.
    std::string priorityStr;

    void Awake() override;

    // Starts the staged loading; called once the remote switch is on.
    void InitializaAds();
    bool showInterstitial(std::string placement, bool isrewarded);
    bool playRewardedVideo(std::string PlacementName);
    bool playInterstitialRewardedVideo();

    // 0 -> "high", 1 -> "medium", later -> "default".
    static std::string FloorName(int index);

private:
    Routine InitializaAdsRoutine();
    Routine LoadInterstitials();
    Routine LoadRewardedVideos();
    Routine LoadRewardedInterstitials();
};

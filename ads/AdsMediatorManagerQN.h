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
    // The first instance created claims it; a later copy removes itself at once.
    static inline Ref<AdsMediatorManagerQN> instance;

    // Unit ids, highest floor first (settings "ads.admob.*", read when the
    // component is created); ids beyond the handlers are skipped with an error.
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

    // Starts the staged loading, once, when the remote switch is on; it waits
    // for the privacy policy to be accepted.
    void InitializaAds();
    bool showInterstitial(std::string placement, bool isrewarded);
    bool playRewardedVideo(std::string PlacementName);
    bool playInterstitialRewardedVideo();

    // 0 -> "high", 1 -> "medium", later -> "default".
    static std::string FloorName(int index);

private:
    // The handlers that get an id: as many as both the list and the handlers hold.
    template <class Handler>
    size_t Served(const std::vector<std::string>& ids, const std::vector<Ref<Handler>>& handlers,
                  const char* what) const;
    void StartStagedLoading();
    Routine InitializaAdsRoutine();
    Routine LoadInterstitials();
    Routine LoadRewardedVideos();
    Routine LoadRewardedInterstitials();

    bool initializeCalled_ = false;
};

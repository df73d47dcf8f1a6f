#pragma once
// The promotion that removes the adverts after a series of rewarded videos.
#include <string>
#include <string_view>

#include "platform/Component.h"

class Button;
class GameObject;
class Text;

class RemoveAllAdsController : public Behaviour {
public:
    static inline Ref<RemoveAllAdsController> instance;
    // Spaces out the automatic pop-up within one run.
    static inline bool FirstTime = false;

    Ref<GameObject> RemoveAllAdsPromoCanvas;
    int totalVidsToWatch = 0;
    int currentVidsWatched = 0;
    // Videos still needed.
    Ref<Text> remainingVids;
    // Watched count, slash, target.
    Ref<Text> watchedVidsStatusTxt;
    Ref<GameObject> RewardedVidBtn;
    Ref<Button> BigRewardedVidBtn;
    Ref<GameObject> CloseBtn;
    // Shown after the award.
    Ref<GameObject> AllUnlockedInst;

    void Awake() override;
    void OnEnable() override;
    // The award routine is started by name.
    bool OnMessage(std::string_view name) override;

    void OnPromoClosePressed();
    void WatchRewardedVideo();
    // One watched video.
    void Award_RemoveAllAds();
    void OnClaimPressed();
    // Opens the pop-up from elsewhere (the rewards panel): the same pop-up,
    // refreshed, without counting as an enabling.
    void OpenRemoveAdsPromo();

private:
    friend struct PromoRules;
    Routine AwardAllBusesRoutine();

    std::string promoStatusPref = "RemoveAdPromoUsed";
    std::string promoVidsWatched = "totalpromoVidsWatchedRemoveAd";
    bool isPromoUsed = false;
};

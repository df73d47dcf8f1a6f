#pragma once
// The promotion that unlocks all levels after a series of rewarded videos.
#include <string>
#include <string_view>

#include "platform/Component.h"

class Button;
class GameObject;
class Text;

class UnlockAllLevelsController : public Behaviour {
public:
    static inline Ref<UnlockAllLevelsController> instance;
    // Spaces out the automatic pop-up within one run.
    static inline int iapPanelCountLevels = 0;

    Ref<GameObject> UnlockAllLevelsPromoCanvas;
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
    // Levels of each list (scene data): the award opens them all.
    int careerLevels = 30;
    int demolitionLevels = 5;

    void Awake() override;
    void OnEnable() override;
    // The award routine is started by name.
    bool OnMessage(std::string_view name) override;

    void OnPromoClosePressed();
    void WatchRewardedVideo();
    // One watched video.
    void Award_UnlockAllLevels();
    void OnClaimPressed();
    // Opens the pop-up from elsewhere (the rewards panel): the same pop-up,
    // refreshed, without counting as an enabling.
    void OpenLevelsPromo();

private:
    friend struct PromoRules;
    Routine AwardAllBusesRoutine();

    std::string promoStatusPref = "LevelsPromoUsed";
    std::string promoVidsWatched = "totalpromoVidsWatchedLevels";
    bool isPromoUsed = false;
};

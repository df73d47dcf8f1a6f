#pragma once
// The promotion that unlocks all cars after a series of rewarded videos.
#include <string>
#include <string_view>

#include "platform/Component.h"

class Button;
class GameObject;
class Text;

class UnlockAllCarsController : public Behaviour {
public:
    static inline Ref<UnlockAllCarsController> instance;
    // Spaces out the automatic pop-up within one run.
    static inline int iapPanelCountCars = 1;

    Ref<GameObject> UnlockAllBusesPromoCanvas;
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
    // Cars in the catalogue (scene data): the award owns cars 1 to totalVehicle - 1.
    int totalVehicle = 0;

    void Awake() override;
    void OnEnable() override;
    // The award routine is started by name.
    bool OnMessage(std::string_view name) override;

    void OnPromoClosePressed();
    void WatchRewardedVideo();
    // One watched video.
    void Award_UnlockAllCars();
    void OnClaimPressed();
    // Opens the pop-up from elsewhere (the rewards panel): the same pop-up,
    // refreshed, without counting as an enabling.
    void OpenCarsPromo();

private:
    friend struct PromoRules;
    Routine AwardAllCarsRoutine();

    std::string promoStatusPref = "PromoUsed";
    std::string promoVidsWatched = "totalpromoVidsWatched";
    bool isPromoUsed = false;
};

/*
 * Runs the video promotion that unlocks the car catalogue. Each watched video goes through
 * PromoRules::CountVideo; the one that reaches the target sends a message that OnMessage turns
 * into the award coroutine. Claiming closes the pop-up and informs the car selection. The pop-up
 * opens by itself on alternate enablings until the promotion is used.
 */
#include "menu/UnlockAllCarsController.h"

#include "ads/Data.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "menu/CarSelectionManager.h"
#include "menu/PromoRules.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {
constexpr int kPlacement = 15;
constexpr const char* kCaption = " Videos \n to Unlock All Cars";
constexpr float kAwardDelay = 0.15f;

const StaticReset kStatics([] {
    UnlockAllCarsController::instance.reset();
    UnlockAllCarsController::iapPanelCountCars = 1;
});
}  // namespace

void UnlockAllCarsController::Awake() { instance = this; }

void UnlockAllCarsController::OnEnable() {
    PromoRules::Load(*this, kCaption);
    // Every second enabling, beginning with the second.
    const bool show = iapPanelCountCars == 0;
    // From 1 the count runs 0, 1, 0, so enablings two, four and six are the ones that show.
    iapPanelCountCars = show ? 1 : 0;
    if (show && !isPromoUsed) Show(UnlockAllBusesPromoCanvas, true);
}

bool UnlockAllCarsController::OnMessage(std::string_view name) {
    if (name == "AwardAllCarsRoutine") {
        StartCoroutine(AwardAllCarsRoutine());
        return true;
    }
    return false;
}

void UnlockAllCarsController::OnPromoClosePressed() { Show(UnlockAllBusesPromoCanvas, false); }

void UnlockAllCarsController::WatchRewardedVideo() { Data::RequestRewardedVideo(kPlacement); }

void UnlockAllCarsController::Award_UnlockAllCars() {
    if (PromoRules::CountVideo(*this, kCaption)) gameObject()->SendMessage("AwardAllCarsRoutine");
}

void UnlockAllCarsController::OnClaimPressed() {
    Show(UnlockAllBusesPromoCanvas, false);
    if (auto* selection = CarSelectionManager::instance.get()) selection->Success_AllCarPurchase();
}

void UnlockAllCarsController::OpenCarsPromo() {
    SoundManager::Click();
    // Loaded again so the captions and buttons match the stored count; iapPanelCountCars stays
    // untouched.
    PromoRules::Load(*this, kCaption);
    Show(UnlockAllBusesPromoCanvas, true);
}

Routine UnlockAllCarsController::AwardAllCarsRoutine() {
    // The used flag is stored before the wait, so an award cut short there still counts and shows
    // at the next enabling.
    PromoRules::Award(*this);
    // Every car of the catalogue, not a fixed few.
    if (totalVehicle > 1)
        PrefsManager::UnLockAllVehicle(totalVehicle);
    else
        Debug::LogError("UnlockAllCarsController: no catalogue size set; no car is unlocked");
    co_await wait_seconds(kAwardDelay);
    Show(AllUnlockedInst, true);
}

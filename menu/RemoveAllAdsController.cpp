#include "menu/RemoveAllAdsController.h"

#include "ads/AdsManager.h"
#include "ads/Data.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "menu/PromoRules.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/UI.h"

namespace {
constexpr int kPlacement = 17;
constexpr const char* kCaption = " Videos \n to Remove All Ads";
constexpr float kAwardDelay = 0.15f;

const StaticReset kStatics([] {
    RemoveAllAdsController::instance.reset();
    RemoveAllAdsController::FirstTime = false;
});
}  // namespace

void RemoveAllAdsController::Awake() { instance = this; }

void RemoveAllAdsController::OnEnable() {
    PromoRules::Load(*this, kCaption);
    // Never on the first enabling, then on every one.
    const bool show = FirstTime;
    FirstTime = true;
    if (show && !isPromoUsed) Show(RemoveAllAdsPromoCanvas, true);
}

bool RemoveAllAdsController::OnMessage(std::string_view name) {
    if (name == "AwardAllBusesRoutine") {
        StartCoroutine(AwardAllBusesRoutine());
        return true;
    }
    return false;
}

void RemoveAllAdsController::OnPromoClosePressed() { Show(RemoveAllAdsPromoCanvas, false); }

void RemoveAllAdsController::WatchRewardedVideo() { Data::RequestRewardedVideo(kPlacement); }

void RemoveAllAdsController::Award_RemoveAllAds() {
    if (PromoRules::CountVideo(*this, kCaption)) gameObject()->SendMessage("AwardAllBusesRoutine");
}

void RemoveAllAdsController::OnClaimPressed() { Show(RemoveAllAdsPromoCanvas, false); }

void RemoveAllAdsController::OpenRemoveAdsPromo() {
    SoundManager::Click();
    PromoRules::Load(*this, kCaption);
    Show(RemoveAllAdsPromoCanvas, true);
}

Routine RemoveAllAdsController::AwardAllBusesRoutine() {
    PromoRules::Award(*this);
    // The advert service shows no advert the player did not ask for while this is 1,
    // and the banner or rectangle up at this moment goes now, not at its next hiding.
    PrefsManager::SetRemoveAds(1);
    if (auto* ads = AdsManager::Insatance.get()) {
        ads->HideBanner();
        ads->HideMRecAdBanner();
    }
    co_await wait_seconds(kAwardDelay);
    Show(AllUnlockedInst, true);
}

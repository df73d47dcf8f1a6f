#include "menu/RemoveAllAdsController.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] {
    RemoveAllAdsController::instance.reset();
    RemoveAllAdsController::FirstTime = false;
});
}  // namespace

void RemoveAllAdsController::Awake() { NOT_BUILT(); }

void RemoveAllAdsController::OnEnable() { NOT_BUILT(); }

bool RemoveAllAdsController::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

void RemoveAllAdsController::OnPromoClosePressed() { NOT_BUILT(); }

void RemoveAllAdsController::WatchRewardedVideo() { NOT_BUILT(); }

void RemoveAllAdsController::Award_RemoveAllAds() { NOT_BUILT(); }

void RemoveAllAdsController::OnClaimPressed() { NOT_BUILT(); }

Routine RemoveAllAdsController::AwardAllBusesRoutine() {
    NOT_BUILT();
    co_return;
}

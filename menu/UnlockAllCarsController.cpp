#include "menu/UnlockAllCarsController.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] {
    UnlockAllCarsController::instance.reset();
    UnlockAllCarsController::iapPanelCountCars = 1;
});
}  // namespace

void UnlockAllCarsController::Awake() { NOT_BUILT(); }

void UnlockAllCarsController::OnEnable() { NOT_BUILT(); }

bool UnlockAllCarsController::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

void UnlockAllCarsController::OnPromoClosePressed() { NOT_BUILT(); }

void UnlockAllCarsController::WatchRewardedVideo() { NOT_BUILT(); }

void UnlockAllCarsController::Award_UnlockAllCars() { NOT_BUILT(); }

void UnlockAllCarsController::OnClaimPressed() { NOT_BUILT(); }

Routine UnlockAllCarsController::AwardAllCarsRoutine() {
    NOT_BUILT();
    co_return;
}

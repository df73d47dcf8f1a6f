#include "menu/UnlockAllLevelsController.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] {
    UnlockAllLevelsController::instance.reset();
    UnlockAllLevelsController::iapPanelCountLevels = 0;
});
}  // namespace

void UnlockAllLevelsController::Awake() { NOT_BUILT(); }

void UnlockAllLevelsController::OnEnable() { NOT_BUILT(); }

bool UnlockAllLevelsController::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

void UnlockAllLevelsController::OnPromoClosePressed() { NOT_BUILT(); }

void UnlockAllLevelsController::WatchRewardedVideo() { NOT_BUILT(); }

void UnlockAllLevelsController::Award_UnlockAllLevels() { NOT_BUILT(); }

void UnlockAllLevelsController::OnClaimPressed() { NOT_BUILT(); }

Routine UnlockAllLevelsController::AwardAllBusesRoutine() {
    NOT_BUILT();
    co_return;
}

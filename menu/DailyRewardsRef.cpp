#include "menu/DailyRewardsRef.h"

#include "platform/Log.h"

void DailyRewardsRef::Start() { NOT_BUILT(); }

void DailyRewardsRef::checkDailyReward() { NOT_BUILT(); }

Routine DailyRewardsRef::StartDelay() {
    NOT_BUILT();
    co_return;
}

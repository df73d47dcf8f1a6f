#include "menu/DailyRewardsRef.h"

#include "platform/Routine.h"

namespace {
constexpr float kStartWait = 1.0f;
}

void DailyRewardsRef::Start() { StartCoroutine(StartDelay()); }

// The calendar decides for itself which day is open.
void DailyRewardsRef::checkDailyReward() {}

Routine DailyRewardsRef::StartDelay() { co_await wait_seconds(kStartWait); }

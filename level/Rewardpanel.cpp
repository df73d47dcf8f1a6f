#include "level/Rewardpanel.h"

#include "platform/Log.h"

void Rewardpanel::SetValues(int Coins) { NOT_BUILT(); }

Routine Rewardpanel::CreditRoutine(int Coins) {
    NOT_BUILT();
    co_return;
}

#include "level/MoneyCounterAuto.h"

#include "platform/Log.h"

void MoneyCounterAuto::UpdateScore(int value) { NOT_BUILT(); }

Routine MoneyCounterAuto::CountRoutine() {
    NOT_BUILT();
    co_return;
}

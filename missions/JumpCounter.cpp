#include "missions/JumpCounter.h"

#include "platform/Log.h"

void JumpCounter::SetValues(float JumpLength) { NOT_BUILT(); }

Routine JumpCounter::PayRoutine(int coins) {
    NOT_BUILT();
    co_return;
}

/*
 * Holds the storage for the destruction counters and registers the reset that zeroes them.
 */
#include "damage/DestructionCount.h"

#include "platform/Engine.h"

int DestructionCount::walls = 0;
int DestructionCount::props = 0;
int DestructionCount::panes = 0;
int DestructionCount::cannonShots = 0;

namespace {
const StaticReset kStatics([] { DestructionCount::Reset(); });
}  // namespace

#include "missions/DistanceManager.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { DistanceManager::Instance.reset(); });
}  // namespace

void DistanceManager::Awake() { NOT_BUILT(); }

void DistanceManager::SetColors(Color colour) { NOT_BUILT(); }

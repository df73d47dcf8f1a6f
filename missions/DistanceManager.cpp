#include "missions/DistanceManager.h"

#include "platform/Log.h"

void DistanceManager::Awake() { NOT_BUILT(); }

void DistanceManager::SetColors(Color colour) { NOT_BUILT(); }

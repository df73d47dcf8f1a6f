#include "missions/EnemyIndication.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { EnemyIndication::instance.reset(); });
}  // namespace

void EnemyIndication::Awake() { NOT_BUILT(); }

void EnemyIndication::SetLifeValue(float life) { NOT_BUILT(); }

void EnemyIndication::SetHealth(float life) { NOT_BUILT(); }

#include "missions/EnemyIndication.h"

#include "platform/Log.h"

void EnemyIndication::Awake() { NOT_BUILT(); }

void EnemyIndication::SetLifeValue(float life) { NOT_BUILT(); }

void EnemyIndication::SetHealth(float life) { NOT_BUILT(); }

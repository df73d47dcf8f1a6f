/*
 * Empties the static instance references of three mission classes in one call.
 */
#include "missions/MissionsStatics.h"

#include "missions/DistanceManager.h"
#include "missions/EnemyIndication.h"
#include "missions/WarningSign.h"

void ResetMissionsStatics() {
    WarningSign::instance.reset();
    EnemyIndication::instance.reset();
    DistanceManager::Instance.reset();
}

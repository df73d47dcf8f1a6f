#include "missions/HuntingPropsSpawner.h"

#include "platform/Log.h"

void HuntingPropsSpawner::StartSpawning() { NOT_BUILT(); }

void HuntingPropsSpawner::StopSpawner() { NOT_BUILT(); }

void HuntingPropsSpawner::SpawnObject(const Template* objectTemplate, int& counter) { NOT_BUILT(); }

bool HuntingPropsSpawner::IsFarEnough(Vector3 point) {
    NOT_BUILT();
    return false;
}

void HuntingPropsSpawner::DisableFarAwayObjects() { NOT_BUILT(); }

Routine HuntingPropsSpawner::SpawnRoutine() {
    NOT_BUILT();
    co_return;
}

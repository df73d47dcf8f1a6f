#include "menu/LevelLockingCheck.h"

#include "platform/Log.h"

void LevelLockingCheck::Start() { NOT_BUILT(); }

void LevelLockingCheck::OnEnable() { NOT_BUILT(); }

void LevelLockingCheck::TempUnlock() { NOT_BUILT(); }

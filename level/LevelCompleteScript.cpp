#include "level/LevelCompleteScript.h"

#include "platform/Log.h"

void LevelCompleteScript::Awake() { NOT_BUILT(); }

void LevelCompleteScript::OnEnable() { NOT_BUILT(); }

void LevelCompleteScript::Start() { NOT_BUILT(); }

void LevelCompleteScript::Claim() { NOT_BUILT(); }

void LevelCompleteScript::Claim3X() { NOT_BUILT(); }

void LevelCompleteScript::ClaimVideoWatched() { NOT_BUILT(); }

Routine LevelCompleteScript::ClaimRoutine() {
    NOT_BUILT();
    co_return;
}

Routine LevelCompleteScript::ClaimVideoRoutine() {
    NOT_BUILT();
    co_return;
}

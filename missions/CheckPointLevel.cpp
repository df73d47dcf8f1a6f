#include "missions/CheckPointLevel.h"

#include "platform/Log.h"

void CheckPointLevel::OnEnable() { NOT_BUILT(); }

void CheckPointLevel::TriggerCheck(int Index) { NOT_BUILT(); }

Routine CheckPointLevel::CompletionRoutine() {
    NOT_BUILT();
    co_return;
}

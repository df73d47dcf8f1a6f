#include "level/FinishTrigger.h"

#include "platform/Log.h"

void FinishTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void FinishTrigger::LevelCompleteCall() { NOT_BUILT(); }

bool FinishTrigger::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

Routine FinishTrigger::CompletionRoutine() {
    NOT_BUILT();
    co_return;
}

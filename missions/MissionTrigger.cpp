#include "missions/MissionTrigger.h"

#include "platform/Log.h"

void MissionTrigger::Awake() { NOT_BUILT(); }

void MissionTrigger::OnEnable() { NOT_BUILT(); }

void MissionTrigger::Start() { NOT_BUILT(); }

void MissionTrigger::Update() { NOT_BUILT(); }

void MissionTrigger::OnDisable() { NOT_BUILT(); }

void MissionTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void MissionTrigger::OnTriggerExit(Collider& other) { NOT_BUILT(); }

void MissionTrigger::ActivePortalAgain() { NOT_BUILT(); }

Routine MissionTrigger::ReArmRoutine() {
    NOT_BUILT();
    co_return;
}

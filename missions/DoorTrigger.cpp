#include "missions/DoorTrigger.h"

#include "platform/Log.h"

void DoorTrigger::Awake() { NOT_BUILT(); }

void DoorTrigger::Start() { NOT_BUILT(); }

void DoorTrigger::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void DoorTrigger::OnTriggerExit(Collider& other) { NOT_BUILT(); }

void DoorTrigger::SetDefaultos() { NOT_BUILT(); }

void DoorTrigger::ResetDummyCarPos() { NOT_BUILT(); }

void DoorTrigger::checkdistance(Transform* Dummy, Transform* Actual) { NOT_BUILT(); }

void DoorTrigger::StartCheckDistance() { NOT_BUILT(); }

void DoorTrigger::cancelcheking() { NOT_BUILT(); }

void DoorTrigger::EnableDummy() { NOT_BUILT(); }

void DoorTrigger::CheckIfOnGround() { NOT_BUILT(); }

bool DoorTrigger::IsCarOnGround() {
    NOT_BUILT();
    return false;
}

bool DoorTrigger::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

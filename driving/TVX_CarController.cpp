#include "driving/TVX_CarController.h"

#include "platform/Log.h"

void TVX_CarController::Awake() { NOT_BUILT(); }
void TVX_CarController::OnEnable() { NOT_BUILT(); }
void TVX_CarController::Start() { NOT_BUILT(); }
void TVX_CarController::Update() { NOT_BUILT(); }
void TVX_CarController::FixedUpdate() { NOT_BUILT(); }
void TVX_CarController::SetCarForDrive() { NOT_BUILT(); }
void TVX_CarController::ExitCar() { NOT_BUILT(); }
void TVX_CarController::CarCharacter(bool status) { NOT_BUILT(); }
void TVX_CarController::StopNos() { NOT_BUILT(); }

bool TVX_CarController::isgrounded() {
    NOT_BUILT();
    return {};
}

void TVX_CarController::RespawnCar() { NOT_BUILT(); }
void TVX_CarController::startRcordDistance() { NOT_BUILT(); }
void TVX_CarController::RecordDistance() { NOT_BUILT(); }
void TVX_CarController::ResetPos() { NOT_BUILT(); }
void TVX_CarController::enableCollider() { NOT_BUILT(); }
void TVX_CarController::CheckGround() { NOT_BUILT(); }

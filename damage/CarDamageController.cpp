#include "damage/CarDamageController.h"

#include "platform/Log.h"

void CarDamageController::OnEnable() { NOT_BUILT(); }
void CarDamageController::DamageCar(float _damage) { NOT_BUILT(); }
void CarDamageController::CheckDamage() { NOT_BUILT(); }
void CarDamageController::UpdateHealthUI() { NOT_BUILT(); }

float CarDamageController::CalculateHealthPercentage() {
    NOT_BUILT();
    return {};
}

void CarDamageController::WheelBroken() { NOT_BUILT(); }
void CarDamageController::ExplodeCar(std::string_view from, float CameraDuration) { NOT_BUILT(); }
void CarDamageController::Repair() { NOT_BUILT(); }
void CarDamageController::NosStatus(bool Status) { NOT_BUILT(); }
void CarDamageController::farEffect(float dur) { NOT_BUILT(); }
void CarDamageController::CameraFarwrapper(float dur) { NOT_BUILT(); }

Routine CarDamageController::Destroycarphysics() {
    NOT_BUILT();
    co_return;
}

Routine CarDamageController::FailDelay() {
    NOT_BUILT();
    co_return;
}

Routine CarDamageController::ResetCar() {
    NOT_BUILT();
    co_return;
}

Routine CarDamageController::CameraFarEffect(float dur, float distance, float up, bool JustCamFar) {
    NOT_BUILT();
    co_return;
}

Routine CarDamageController::camPosFar(float dur) {
    NOT_BUILT();
    co_return;
}

Routine CarDamageController::camerafinalpos(float dur) {
    NOT_BUILT();
    co_return;
}

#include "driving/TVX_MobileButtons.h"

#include "platform/Log.h"

void TVX_MobileButtons::Awake() { NOT_BUILT(); }
void TVX_MobileButtons::Start() { NOT_BUILT(); }
void TVX_MobileButtons::Update() { NOT_BUILT(); }
void TVX_MobileButtons::OnDisable() { NOT_BUILT(); }
void TVX_MobileButtons::UpdateCar(TVX_CarController* newcar) { NOT_BUILT(); }
void TVX_MobileButtons::ChangeController(int index) { NOT_BUILT(); }
void TVX_MobileButtons::OnClickNosButton() { NOT_BUILT(); }
void TVX_MobileButtons::StartNoS() { NOT_BUILT(); }
void TVX_MobileButtons::StopNos() { NOT_BUILT(); }
void TVX_MobileButtons::RewardedNos() { NOT_BUILT(); }
void TVX_MobileButtons::NosCheck() { NOT_BUILT(); }

float TVX_MobileButtons::GetInput(PedalButton* button) {
    NOT_BUILT();
    return {};
}

void TVX_MobileButtons::GetVehicles() { NOT_BUILT(); }

Routine TVX_MobileButtons::ChangeCameraFOV(float val, Ref<Camera> camera_) {
    NOT_BUILT();
    co_return;
}

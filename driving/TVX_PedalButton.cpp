#include "driving/TVX_PedalButton.h"

#include "camera/CameraMove.h"
#include "driving/TVX_MobileButtons.h"
#include "platform/GameObject.h"
#include "platform/vehicle/PedalButton.h"

namespace {
// The package pedal beside us keeps its own `pressing`; set it here too so the
// order of the two pointer handlers does not matter.
void SetPressing(TVX_PedalButton& self, bool pressed) {
    if (!self.button) self.button = self.GetComponent<PedalButton>();
    if (auto* b = self.button.get()) b->pressing = pressed;
}

void Pull(TVX_PedalButton& self, bool pull) {
    if (!self.Gas_) return;
    auto* panel = self.UIController.get();
    if (!panel || panel->UsingNos) return;
    if (auto* cam = self.Camera.get()) cam->PullEffect(pull);
}
}  // namespace

void TVX_PedalButton::OnPointerDown() {
    SetPressing(*this, true);
    Pull(*this, true);
}

void TVX_PedalButton::OnPointerUp() {
    SetPressing(*this, false);
    Pull(*this, false);
}

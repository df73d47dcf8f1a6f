/*
 * Swaps a standing pin for a spawned physical copy when the player's car touches it, and undoes
 * the swap after a delay. The box collider's enabled state records whether the pin is standing.
 */
#include "missions/PinManager.h"

#include "core/LayerTable.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/UI.h"
#include "platform/physics/Collider.h"

namespace {
constexpr float kResetSeconds = 15;
}

void PinManager::OnTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->layer != Layers::PlayerCar) return;
    auto* box = GetComponent<BoxCollider>();
    // The car's other colliders arrive in the same step: one knock.
    if (box && !box->enabled) return;
    if (box) box->enabled = false;
    Show(FakePin, false);
    // The copy starts exactly where the fake pin stood; without a template the pin just vanishes
    // until the reset.
    if (auto* fake = FakePin.get(); fake && RigidPinTemplate)
        RigidPin = Instantiate(RigidPinTemplate, fake->transform()->position(), fake->transform()->rotation(),
                               transform()->parent());
    Invoke(&PinManager::ResetPin, kResetSeconds);
}

void PinManager::ResetPin() {
    Show(FakePin, true);
    if (auto* pin = RigidPin.get()) Object::Destroy(pin);
    RigidPin.reset();
    if (auto* box = GetComponent<BoxCollider>()) box->enabled = true;
}

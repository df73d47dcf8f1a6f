/*
 * Takes a fast enough player car off its physics, carries it along a waypoint path and hands it
 * back. OnTriggerEnter starts the ride and attaches a mover, whose end-of-path event leads to
 * EndStunt. That restores the car and starts ResetRoutine, which brings the entry back after a
 * delay. While carried_ holds a car, further trigger entries are ignored.
 */
#include "missions/circleStunt.h"

#include "core/LayerTable.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/UI.h"
#include "platform/movers/WaypointMover.h"
#include "platform/movers/WaypointPath.h"
#include "platform/physics/Collider.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kMinimumSpeed = 70;  // km/h
constexpr float kMoverSpeedDivisor = 3;
constexpr float kResetSeconds = 5;

void WheelsOn(GameObject* car, bool on) {
    for (auto* wheel : car->GetComponentsInChildren<WheelCollider>(true)) wheel->enabled = on;
}
}  // namespace

void circleStunt::OnTriggerEnter(Collider& other) {
    if (!other.gameObject() || other.gameObject()->layer != Layers::PlayerCar) return;
    // The car's other colliders arrive in the same step: one car, one ride.
    if (carried_.get()) return;
    auto* car = ActivePlayerCar();
    auto* vc = car ? car->controller.get() : nullptr;
    // The limit itself is too slow: 70 is refused. This comes before any change, so a refused car
    // leaves the entry open.
    if (!vc || vc->speed <= kMinimumSpeed) return;
    if (auto* entry = collider.get()) entry->enabled = false;
    Show(second, false);
    GameObject* carObject = car->gameObject();
    auto* mover = carObject->AddComponent<WaypointMover>();
    WheelsOn(carObject, false);
    speed = vc->speed;
    vc->enabled = false;
    mover->SetPath(StuntPath.get());
    mover->owner = this;
    mover->startOnEnable = true;
    mover->destroyAtEnd = true;
    // A car entering at 90 gets a mover speed of 90 / 3 = 30.
    mover->speed = speed / kMoverSpeedDivisor;
    // Round the loop leaning in, and out of it at the speed it was carried.
    mover->alignToWaypoints = true;
    mover->carryBody = true;
    // Holds a Ref rather than a bare this, since the stunt may be gone when the path ends.
    mover->onPathEnd.AddListener([self = Ref<circleStunt>(this)](WaypointMover* m) {
        if (auto* stunt = self.get()) stunt->EndStunt(m);
    });
    SM = mover;
    carried_ = carObject;
}

void circleStunt::EndStunt(WaypointMover* mover) {
    GameObject* carObject = carried_.get();
    if (!carObject && mover) carObject = mover->gameObject();
    if (carObject) {
        WheelsOn(carObject, true);
        if (auto* vc = carObject->GetComponent<VehicleController>()) vc->enabled = true;
    }
    carried_.reset();
    // The entry collider stays off until this routine has waited.
    StartCoroutine(ResetRoutine());
    if (mover) {
        mover->Stop();
        mover->StopAllCoroutines();
        mover->enabled = false;
        Object::Destroy(mover);
    }
    SM.reset();
}

Routine circleStunt::ResetRoutine() {
    co_await wait_seconds(kResetSeconds);
    Show(second, true);
    if (auto* entry = collider.get()) entry->enabled = true;
}

/*
 * CarSetParent waits in two delayed calls and then parks the car; CarSetBack undoes the parking.
 * Both stages share wait_, so killing it cancels whichever is running.
 */
#include "ai/TrafficCarComponents.h"

#include "platform/GameObject.h"
#include "platform/physics/Rigidbody.h"
#include "platform/traffic/TrafficCar.h"
#include "platform/traffic/TrafficWheel.h"

namespace {
constexpr float kFirstWait = 1.833f;
constexpr float kSecondWait = 1.5f;
}  // namespace

void TrafficCarComponents::CarSetParent(Transform* carPos) {
    wait_.Kill();
    Ref<TrafficCarComponents> self(this);
    Ref<Transform> at(carPos);
    // Delayed calls in real time that belong to the car object, rather than a
    // routine of the car, which the traffic switching the car off would stop.
    wait_ = Tweens::DelayedCall(
        kFirstWait,
        [self, at] {
            auto* me = self.get();
            if (!me || !at.get()) return;
            // The second delay takes over wait_, so parking() and Kill keep working through both
            // stages.
            me->wait_ = Tweens::DelayedCall(
                kSecondWait,
                [self, at] {
                    if (auto* car = self.get())
                        if (auto* spot = at.get()) car->Park(spot);
                },
                true, me->gameObject());
        },
        true, gameObject());
}

void TrafficCarComponents::Park(Transform* carPos) {
    transform()->SetPositionAndRotation(carPos->position(), carPos->rotation());
    // Driving goes off before the object is switched on, so the car does not come on still
    // driving.
    if (auto* traffic = GetComponent<TrafficCar>()) traffic->aiEnabled = false;
    gameObject()->SetActive(true);
    // Height and rotation stay free while the car is held in place on x and z.
    if (auto* rb = GetComponent<Rigidbody>())
        rb->constraints = RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ;
    SetWheels(false);
}

void TrafficCarComponents::CarSetBack() {
    // A park still waiting would otherwise switch the car on again after it was handed back.
    wait_.Kill();
    gameObject()->SetActive(false);
    if (auto* traffic = GetComponent<TrafficCar>()) traffic->aiEnabled = true;
    if (auto* rb = GetComponent<Rigidbody>()) rb->constraints = RigidbodyConstraints::FreezeAll;
    SetWheels(true);
}

void TrafficCarComponents::SetWheels(bool on) {
    for (auto& ref : simpleCarWheels)
        if (auto* wheel = ref.get()) wheel->enabled = on;
}

void TrafficCarComponents::OnDestroy() { wait_.Kill(); }

/*
 * Reacts to the first vehicle that enters and to none after it. A launch zone speeds the body up
 * at once; a slow-down zone takes control from the driver and runs BrakeRoutine over the following
 * frames. Both stop the car camera from following pitch.
 */
#include "missions/FlyTrigger.h"

#include <algorithm>

#include "camera/CameraMove.h"
#include "level/GamePlayManager.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/vehicle/VehicleController.h"

namespace {
constexpr float kBrakeSeconds = 3;
constexpr float kBrakeDrag = 0.1f;
constexpr float kBrakeAngularDrag = 0.5f;
constexpr float kLaunchGain = 1.4f;
}  // namespace

void FlyTrigger::OnTriggerEnter(Collider& other) {
    if (_once || !other.gameObject()) return;
    auto* vc = other.gameObject()->GetComponentInParent<VehicleController>();
    if (!vc) return;
    _once = true;
    car = vc;
    Rigidbody* rb = vc->rigid.get();
    if (!isFly) {
        if (rb) {
            // Kept for BrakeRoutine: a mass of 1000 drops to 500 while braking and returns to 1000
            // at the end.
            massAtEntry_ = rb->mass;
            rb->mass *= 0.5f;
            rb->drag = kBrakeDrag;
            rb->angularDrag = kBrakeAngularDrag;
        }
        StartCoroutine(BrakeRoutine());
    } else if (rb) {
        rb->drag = 0;
        rb->SetVelocity(rb->velocity() * kLaunchGain);
    }
    if (auto* gpm = GamePlayManager::Instance.get())
        if (auto* follow = gpm->CarCameraMove.get()) follow->isFollowPitch = false;
}

Routine FlyTrigger::BrakeRoutine() {
    // The vehicle may be destroyed between frames, so the reference is looked up again after each
    // wait.
    Ref<VehicleController> braked = car;
    if (auto* vc = braked.get()) vc->canControl = false;
    const float from = braked.get() ? braked.get()->speed : 0;
    float elapsed = 0;
    while (elapsed < kBrakeSeconds) {
        auto* vc = braked.get();
        if (!vc) co_return;
        // Falls in a straight line: from 30, the speed is 15 after 1.5 seconds.
        vc->speed = Mathf::Lerp(from, 0, elapsed / kBrakeSeconds);
        co_await next_frame();
        elapsed += Time::deltaTime;
    }
    auto* vc = braked.get();
    if (!vc) co_return;
    vc->speed = 0;
    // Stopped, the car is the driver's again, at its own weight.
    if (auto* rb = vc->rigid.get(); rb && massAtEntry_ > 0) rb->mass = massAtEntry_;
    vc->canControl = true;
}

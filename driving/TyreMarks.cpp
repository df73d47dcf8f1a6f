/*
 * Start pairs each streak under this object with a rear wheel of the car above it. Update then
 * switches the streaks by that wheel's contact and slip, and the smoke by whether at least one
 * wheel is down. Without a vehicle controller both do nothing.
 */
#include "driving/TyreMarks.h"

#include <cmath>

#include "platform/GameObject.h"
#include "platform/LineRenderer.h"
#include "platform/Particles.h"
#include "platform/Transform.h"
#include "platform/physics/WheelCollider.h"
#include "platform/vehicle/VehicleController.h"

void TyreMarks::Start() {
    car = gameObject()->GetComponentInParent<VehicleController>();
    VehicleController* vc = car.get();
    if (!vc) return;
    Transform* body = vc->transform();
    marks.clear();
    for (TrailRenderer* streak : gameObject()->GetComponentsInChildren<TrailRenderer>(true)) {
        const float side = body->InverseTransformPoint(streak->transform()->position()).x;
        Mark mark{streak, {}};
        float best = INFINITY;
        for (const VehicleWheel& w : vc->wheels) {
            WheelCollider* wc = w.wheelCollider.get();
            if (!wc || w.isFront) continue;
            const float x = body->InverseTransformPoint(wc->transform()->position()).x;
            // Sides are compared in the car's own space, so its heading does not matter. A streak
            // at x -0.7 skips a wheel at 0.8 and takes the one at -0.8. With no match the wheel
            // stays null and the streak never draws.
            if ((x < 0) != (side < 0)) continue;
            if (std::fabs(x - side) < best) {
                best = std::fabs(x - side);
                mark.wheel = wc;
            }
        }
        streak->emitting = false;
        marks.push_back(mark);
    }
}

bool TyreMarks::Sliding(const WheelCollider& wheel) const {
    WheelHit hit;
    if (!wheel.GetGroundHit(hit)) return false;
    // Slip is signed, so the size is compared: -0.2 sideways marks just as 0.2 does.
    return std::fabs(hit.sidewaysSlip) > sidewaysSlip || std::fabs(hit.forwardSlip) > forwardSlip;
}

void TyreMarks::Update() {
    VehicleController* vc = car.get();
    if (!vc) return;
    for (Mark& m : marks) {
        TrailRenderer* streak = m.streak.get();
        if (!streak) continue;
        const WheelCollider* wheel = m.wheel.get();
        streak->emitting = wheel && wheel->isGrounded() && Sliding(*wheel);
    }
    bool anyDown = false;
    for (const VehicleWheel& w : vc->wheels)
        if (const WheelCollider* wc = w.wheelCollider.get(); wc && wc->isGrounded()) anyDown = true;
    // The last frame's state is kept so that smoke restarts only on the landing frame, not on
    // every frame on the ground.
    const bool wasAirborne = airborne;
    airborne = !anyDown;
    // The trail fills its pool as it starts, so look for the smoke once, then keep it.
    if (smokes.empty())
        for (ParticleSystem* smoke : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
            smokes.push_back(smoke);
    // Smoke already in the air plays out; none is added until a wheel is down again.
    for (const Ref<ParticleSystem>& ref : smokes) {
        ParticleSystem* smoke = ref.get();
        if (!smoke || !smoke->gameObject()->activeInHierarchy()) continue;
        if (airborne && smoke->isEmitting()) smoke->Stop();
        if (!airborne && wasAirborne && !smoke->isPlaying()) smoke->Play();
    }
}

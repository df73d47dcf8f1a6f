/*
 * Pushes a press along its own up axis with a force sampled from a wave over game time. Each
 * physics step first computes ForcetoApply, then applies it in the configured mode; the hinge
 * methods only forward to press_hinge and take no part in that loop.
 */
#include "damage/TVXP_CrashPressMy.h"

#include <cmath>

#include "damage/PressHinge.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Rigidbody.h"

void TVXP_CrashPressMy::Start() { rigid = GetComponent<Rigidbody>(); }

void TVXP_CrashPressMy::FixedUpdate() {
    auto* body = rigid.get();
    if (!body) return;
    CalculateForceToApply();
    body->AddRelativeForce(Vector3::up() * ForcetoApply, ForceMode);
}

void TVXP_CrashPressMy::CalculateForceToApply() {
    const float t = Time::time;
    switch (ForceWaveType) {
        case ::ForceWaveType::Sin:
            ForcetoApply = length * std::sin(t * speed);
            break;
        case ::ForceWaveType::Cos:
            ForcetoApply = length * std::cos(t * speed);
            break;
        case ::ForceWaveType::Tan:
            // This wave does not repeat: with length 2 and a positive speed the force climbs
            // toward about 3.14 and stays near it.
            ForcetoApply = length * std::atan(t * speed);
            break;
        case ::ForceWaveType::CustomCurve: {
            time = t * speed;
            // The last key's time serves as the cycle length: with speed 2 and a last key at 3, t
            // = 5 gives 10, which wraps to 1.
            const float period = CustomCurve.lastKeyTime();
            // A curve of one instant (or none) has no cycle to repeat: read it where it stands.
            waveValue = CustomCurve.Evaluate(period > 0 ? std::fmod(time, period) : time);
            ForcetoApply = waveValue * length;
            break;
        }
    }
}

void TVXP_CrashPressMy::CreateHinge() { AttachHinge(press_hinge::Create(*this, hingePoint.get())); }

void TVXP_CrashPressMy::AttachHinge(Rigidbody* hingeRigid) { press_hinge::Attach(*this, hingeRigid); }

void TVXP_CrashPressMy::Reset() { press_hinge::EnsurePoint(*this, hingePoint); }

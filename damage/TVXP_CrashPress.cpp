/*
 * Moves a press by a sine force on each physics step, by a timed cycle of impulses, or by one push
 * per trigger entry. OnEnable caches the body and builds the hinge, then starts the cycle only
 * when the other two modes are off. The pushes all act on the same body, along the press's own
 * vertical axis.
 */
#include "damage/TVXP_CrashPress.h"

#include <cmath>

#include "core/LayerTable.h"
#include "damage/PressHinge.h"
#include "level/PropsSelector.h"
#include "platform/GameObject.h"
#include "platform/Random.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

void TVXP_CrashPress::OnEnable() {
    rigid = GetComponent<Rigidbody>();
    CreateHinge();
    if (!UseDefultPress && !Ontrigger) {
        startCustomMovment = true;
        StartCoroutine(CustomPress());
    }
}

void TVXP_CrashPress::FixedUpdate() {
    if (!UseDefultPress) return;
    // Acceleration mode makes the motion independent of mass. With length 2 and speed 1 the push
    // peaks at 2 upward at about 1.57 s and 2 downward at about 4.71 s.
    if (auto* body = rigid.get())
        body->AddRelativeForce(Vector3::up() * (length * std::sin(Time::time * speed)),
                               ForceMode::Acceleration);
}

void TVXP_CrashPress::OnTriggerEnter(Collider& other) {
    if (other.gameObject()->layer == Layers::PlayerCar) OnePunch();
}

void TVXP_CrashPress::CreateHinge() {
    auto* body = press_hinge::Create(*this, hingePoint.get());
    if (auto* selector = propsSelector.get()) selector->JointRigiodbody = body->gameObject();
    hinge = body->gameObject();
    hingeRigid = body;
    AttachHinge(body);
}

void TVXP_CrashPress::AttachHinge(Rigidbody* hingeBody) { press_hinge::Attach(*this, hingeBody); }

// Each call runs its own coroutine, so pushes started less than 0.5 s apart overlap.
void TVXP_CrashPress::OnePunch() { StartCoroutine(Punch()); }

Routine TVXP_CrashPress::CustomPress() {
    // The random wait of up to 5 s keeps presses enabled together from moving in step.
    co_await wait_seconds(WithSequence ? SequenceTime : Random::Range(0.0f, 5.0f));
    // The flag is read once per round, so clearing it still lets the current down and up pair
    // finish.
    while (startCustomMovment) {
        if (auto* body = rigid.get()) body->AddRelativeForce(Vector3::down() * Force, ForceMode::Impulse);
        co_await wait_seconds(WithSequence ? PingPongResetTime : ResetTime);
        if (auto* body = rigid.get()) body->AddRelativeForce(Vector3::up() * Force, ForceMode::Impulse);
        co_await wait_seconds(WithSequence ? PingPongduration : duration);
    }
}

Routine TVXP_CrashPress::Punch() {
    if (auto* body = rigid.get()) body->AddRelativeForce(Vector3::up() * Force, ForceMode::Impulse);
    co_await wait_seconds(0.5f);
    if (auto* body = rigid.get()) body->AddRelativeForce(Vector3::down() * Force, ForceMode::Impulse);
}

void TVXP_CrashPress::Reset() { press_hinge::EnsurePoint(*this, hingePoint); }

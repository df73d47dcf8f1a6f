#pragma once
// A level hazard hung on a configurable joint from a hidden kinematic hinge and
// pushed up and down: continuously, by a scripted cycle, or once when the
// player's car enters its trigger.
#include "platform/Component.h"

class Collider;
class GameObject;
class PropsSelector;
class Rigidbody;
class Transform;

class TVXP_CrashPress : public Behaviour {
public:
    Ref<Transform> hingePoint;
    Ref<Rigidbody> rigid;
    // Amplitude and angular speed (radians per second) of the continuous press.
    float length = 1;
    float speed = 1;
    bool UseDefultPress = true;
    // Impulse of the scripted pushes.
    float Force = 0;
    bool startCustomMovment = false;
    // Scripted cycle with the short timings and a fixed start delay.
    bool WithSequence = false;
    // Press only when the player's car enters the trigger.
    bool Ontrigger = false;
    Ref<PropsSelector> propsSelector;
    float SequenceTime = 0;
    // Fixed pauses of the scripted cycle, in seconds.
    float duration = 5;
    float PingPongduration = 1;
    float ResetTime = 1;
    float PingPongResetTime = 0.5f;
    Ref<Rigidbody> hingeRigid;
    Ref<GameObject> hinge;

    void OnEnable() override;
    void FixedUpdate() override;
    void OnTriggerEnter(Collider& other) override;

    void CreateHinge();
    void AttachHinge(Rigidbody* hingeRigid);
    // Starts one up-down push.
    void OnePunch();
    // The scripted cycle.
    Routine CustomPress();
    // Up, 0.5 s, down.
    Routine Punch();
    // Editor set-up: a "Hinge Point" child when none is set.
    void Reset();
};

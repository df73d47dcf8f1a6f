#pragma once
// What an arena opponent did, for the run's report: its contacts with the
// player's car and the damage the player's car reported from them, and every
// physics step in which it moved further than its body's speed allows (code
// placing it), told apart from its flip recoveries.
#include "platform/Component.h"
#include "platform/Math.h"

class TVX_CarController;

class AiCarStats : public Behaviour {
public:
    int hits = 0;
    float damageToPlayer = 0;
    int movedByCode = 0;
    int flipRecoveries = 0;
    Ref<TVX_CarController> car;

    void Awake() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    bool known_ = false;
    Vector3 last_;
    float lastSpeed_ = 0;
    int lastRespawns_ = 0;
};

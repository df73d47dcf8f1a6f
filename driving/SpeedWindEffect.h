#pragma once
// Holds the wind particles of a car; no further behaviour.
#include "platform/Component.h"

class ParticleSystem;

class SpeedWindEffect : public Behaviour {
public:
    Ref<ParticleSystem> particles;

    void Start() override;
};

/*
 * Looks up the particle system on its own object at start.
 */
#include "driving/SpeedWindEffect.h"

#include "platform/Particles.h"

void SpeedWindEffect::Start() { particles = GetComponent<ParticleSystem>(); }

#include "driving/CarParticleTrail.h"

#include "platform/Log.h"

void CarParticleTrail::Start() { NOT_BUILT(); }
void CarParticleTrail::SpawnParticle() { NOT_BUILT(); }

GameObject* CarParticleTrail::GetInactiveParticle() {
    NOT_BUILT();
    return {};
}

Routine CarParticleTrail::SpawnParticlesRoutine() {
    NOT_BUILT();
    co_return;
}

Routine CarParticleTrail::DeactivateParticleAfterDelay(Ref<GameObject> particle) {
    NOT_BUILT();
    co_return;
}

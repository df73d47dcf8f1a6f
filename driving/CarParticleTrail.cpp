#include "driving/CarParticleTrail.h"

#include <vector>

#include "driving/TVX_CarController.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Resources.h"
#include "platform/physics/Physics.h"
#include "platform/vehicle/VehicleController.h"

namespace {
// Seconds between two spawn attempts, in game time.
constexpr float kSpawnInterval = 3;
}  // namespace

void CarParticleTrail::Start() {
    carCon = gameObject()->GetComponentInParent<TVX_CarController>();
    carTransform = transform();
    // A copied trail would otherwise share the original's particles.
    particlePool.clear();
    if (auto* prefab = particlePrefab.get()) {
        for (int i = 0; i < maxParticles; ++i) {
            GameObject* copy = Instantiate(prefab, _parent.get());
            copy->SetActive(false);
            particlePool.push_back(copy);
        }
    }
}

// The spawn routine runs while the trail is enabled; it stops with the car's
// object, so each enabling starts it again.
void CarParticleTrail::OnEnable() {
    // Particles whose switch-off was cut short would hold their pool slots for good.
    for (auto& p : pendingOff_.list)
        if (auto* go = p.get()) go->SetActive(false);
    pendingOff_.list.clear();
    StartCoroutine(SpawnParticlesRoutine());
}

void CarParticleTrail::OnDisable() { StopAllCoroutines(); }

GameObject* CarParticleTrail::GetInactiveParticle() {
    for (auto& p : particlePool)
        if (auto* go = p.get(); go && !go->activeSelf()) return go;
    return nullptr;
}

void CarParticleTrail::SpawnParticle() {
    GameObject* particle = GetInactiveParticle();
    if (!particle) return;
    // Trails belong on tarmac: off the road layer nothing is left behind.
    const Vector3 origin = transform()->position() + Vector3::up();
    RaycastHit hit;
    if (!Physics::Raycast(origin, Vector3::down(), &hit, raycastDistance, LayerMask::GetMask({"Road"})))
        return;
    particle->transform()->SetRotation(transform()->rotation());
    particle->SetActive(true);
    pendingOff_.list.push_back(particle);
    StartCoroutine(DeactivateParticleAfterDelay(particle));
}

Routine CarParticleTrail::SpawnParticlesRoutine() {
    for (;;) {
        co_await wait_seconds(kSpawnInterval);
        auto* car = carCon.get();
        auto* vc = car ? car->controller.get() : nullptr;
        if (vc && vc->speed > _minSpeed) SpawnParticle();
    }
}

Routine CarParticleTrail::DeactivateParticleAfterDelay(Ref<GameObject> particle) {
    co_await wait_seconds(_ParticleLifeinterval);
    if (auto* p = particle.get()) p->SetActive(false);
    std::erase(pendingOff_.list, particle);
}

#pragma once
// Pooled trail particles dropped on the road behind a fast car.
#include <vector>

#include "platform/Component.h"

class GameObject;
class TVX_CarController;
class Transform;

class CarParticleTrail : public Behaviour {
public:
    // Template of one trail particle.
    Ref<GameObject> particlePrefab;
    float _minSpeed = 30;
    // Parent of the pooled particles.
    Ref<Transform> _parent;
    Ref<TVX_CarController> carCon;
    std::vector<Ref<GameObject>> particlePool;
    Ref<Transform> carTransform;
    float raycastDistance = 10;
    int maxParticles = 50;
    // Seconds a spawned particle stays on: a little under the 3 s between
    // spawns, so each trail fades before the next one starts.
    float _ParticleLifeinterval = 2.5f;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void SpawnParticle();
    GameObject* GetInactiveParticle();
    Routine SpawnParticlesRoutine();
    Routine DeactivateParticleAfterDelay(Ref<GameObject> particle);

private:
    // Particles on with their switch-off still to come; a copied trail starts
    // with none, as the particles are the original's.
    struct Pending {
        std::vector<Ref<GameObject>> list;
        Pending() = default;
        Pending(const Pending&) {}
        Pending& operator=(const Pending&) { return *this; }
    };
    Pending pendingOff_;
};

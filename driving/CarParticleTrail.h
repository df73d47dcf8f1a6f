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
    // Wait before a particle is switched off; never assigned.
    float _ParticleLifeinterval = 0;

    void Start() override;

    void SpawnParticle();
    GameObject* GetInactiveParticle();
    Routine SpawnParticlesRoutine();
    Routine DeactivateParticleAfterDelay(Ref<GameObject> particle);
};

#pragma once
// A pool of trail effects, one more switched on every second.
#include <vector>

#include "platform/Component.h"

class GameObject;

class TrailPooling : public Behaviour {
public:
    Ref<GameObject> particleEffect;
    std::vector<Ref<GameObject>> particles;
    // Seconds between two activations.
    float wait = 1;

    void Awake() override;
    void Start() override;

    GameObject* GetPooledObject();
    Routine checkParticle();
};

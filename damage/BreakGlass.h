#pragma once
// A glass pane that shatters into shards (optionally spilling a fruit crate).
#include <vector>

#include "platform/Component.h"

class Collider;
class FruitsContainer;
class GameObject;
class Transform;

class BreakGlass : public Behaviour {
public:
    Ref<GameObject> GlassMesh;
    // Shard set: children with rigid bodies, hidden until broken.
    Ref<GameObject> BrokenGlass;
    // Alternative shard sets for InstantiateRandom_BrokenGlass.
    std::vector<Ref<GameObject>> BrokenGlassGO;
    // Template of the breaking-sound object.
    Ref<GameObject> SoundEmitter;
    Ref<GameObject> SoundEmitterInstance;
    float SoundEmitterLifetime = 2;
    float ShardsLifetime = 3;
    Ref<Transform> parentTrans;
    // Factor applied to a breaker's velocity when it hits the pane.
    float SlowdownCoefficient = 0;
    bool BreakByVelocity = false;
    float BreakVelocity = 0;
    bool BreakByImpulse = false;
    float BreakImpulse = 0;
    Ref<FruitsContainer> FruitBox;

    void Awake() override;
    void Start() override;
    void OnTriggerEnter(Collider& other) override;

    // Breaks the pane once; later calls do nothing.
    void BreakIt();
    void InstantiateRandom_BrokenGlass();
    bool broken() const { return broken_; }

private:
    bool broken_ = false;
};

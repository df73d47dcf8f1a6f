#pragma once
// A hunting target: scores when the player's car hits it, bursts into parts
// and puts itself back together when hidden.
#include <string_view>
#include <vector>

#include "damage/Partsdata.h"
#include "platform/Component.h"

class GameObject;
class ParticleSystem;

class HuntingProp : public Behaviour {
public:
    std::vector<Ref<GameObject>> PropParts;
    std::vector<Partsdata> PropPartsdata;  // one pose per part
    Ref<ParticleSystem> BlastPartical;

    void Start() override;
    void OnTriggerEnter(Collider& other) override;
    // Hidden after the blast, when withdrawn or when the spawner stops.
    void OnDisable() override;

    void Blast();
    void ResetParts();
    void DeactiveAfterHit();

    // DeactiveAfterHit is scheduled by name.
    bool OnMessage(std::string_view name) override;

    // Hit and bursting: it scored and no longer counts as a target on the ground.
    bool isHit() const { return hit_; }

private:
    Ref<Collider> thisCollider;
    bool hit_ = false;
    bool recorded_ = false;

    void RecordParts();
};

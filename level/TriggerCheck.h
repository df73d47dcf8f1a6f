#pragma once
// On the player's car: crashing into the level-end obstacles completes the
// level with the crash effects.
#include <vector>

#include "platform/Component.h"

class GameObject;
class Transform;

class TriggerCheck : public Behaviour {
public:
    bool oneceHit = false;
    std::vector<Ref<Collider>> colliders;  // result of the last sphere query

    void OnCollisionEnter(Collision& collision) override;
    void HitWithEndingHurdle(GameObject* X);
    void knock(Transform* origin);
    void ExploadProp(GameObject* X);

private:
    Routine CompletionRoutine();
};

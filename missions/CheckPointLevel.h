#pragma once
// One checkpoint race: its gates in driving order, start pose and reward.
#include <vector>

#include "platform/Component.h"

class CheckPointTrigger;
class GameObject;
class Transform;

class CheckPointLevel : public Behaviour {
public:
    std::vector<Ref<CheckPointTrigger>> Triggers;
    Ref<Transform> SpawnPoint;
    int RewardCoins = 0;
    int RewardGems = 0;
    Ref<GameObject> Confetti;

    // Shows gate 0.
    void OnEnable() override;

    void TriggerCheck(int Index);

private:
    Routine CompletionRoutine();
    // The finish runs once however many times the last gate reports.
    bool completing_ = false;
};

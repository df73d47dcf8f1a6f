#pragma once
// Sets up this scene's container challenge with the next car not owned as
// its prize, counts the win and grants the prize.
#include <vector>

#include "platform/Component.h"

class ContainerLevel;
class GameObject;

class ContainerLevelsManager : public Behaviour {
public:
    std::vector<Ref<ContainerLevel>> Levels;
    Ref<ContainerLevel> CurrentLevel;
    bool ContainerLevelCompleteCheck = false;

    // Calls SetLevels.
    void Start() override;

    void SetLevels();
    void LevelComplete();
    void OnClaimedReward();
    Routine ClaimReward();

private:
    int rewardCarIndex = 0;
    Ref<GameObject> Car;  // the parked copy of the prize car
    bool prizeClaimed_ = false;

public:
    int prizeCar() const { return rewardCarIndex; }
    GameObject* prizeCopy() const { return Car.get(); }
};

#pragma once
// Rules and score of the hunting challenge.
#include <vector>

#include "platform/Component.h"

class GameObject;
class HuntingPropsSpawner;

// A preset area with its objects (the challenge flow does not use them).
struct HuntingArea {
    Ref<GameObject> Area;
    std::vector<Ref<GameObject>> AreaObjects;
};

class HuntingChallengeManager : public Behaviour {
public:
    Ref<HuntingPropsSpawner> PropSpawner;
    int ObjectsToCollect = 0;
    int CollectedObjects = 0;
    std::vector<HuntingArea> HuntingAreas;

    void GenerateHuntingLevel(int Level);
    void AddScore();
    void DeductScore();
    void ActivateArea(int AreaIndex);
    // Up to `amount` objects of `list` in random order.
    std::vector<Ref<GameObject>> SelectRandomObjects(const std::vector<Ref<GameObject>>& list, int amount);
    // What the last ActivateArea picked.
    const std::vector<Ref<GameObject>>& activeObjects() const { return activeHuntingObj; }

private:
    std::vector<Ref<GameObject>> activeHuntingObj;
};

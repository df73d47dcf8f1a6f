#pragma once
// Pools the hunting targets and hurdles and places them on free ground
// around the player's car.
#include <vector>

#include "platform/Component.h"
#include "platform/Math.h"

class GameObject;
struct Template;

class HuntingPropsSpawner : public Behaviour {
public:
    const Template* huntingObjectTemplate = nullptr;
    const Template* hurdleObjectTemplate = nullptr;
    float searchRadius = 50;
    float checkRadius = 1;
    int obstacleLayer = 0;
    int groundLayer = 0;  // not used: ground is layer 6
    float minimumDistanceBetweenObjects = 50;
    float checkInterval = 1;
    int activeHuntingObjectsCount = 0;

    void StartSpawning();
    void StopSpawner();
    void SpawnObject(const Template* objectTemplate, int& counter);
    bool IsFarEnough(Vector3 point);
    void DisableFarAwayObjects();

private:
    std::vector<Ref<GameObject>> objectPool;
    Vector3 playerPosition;
    int maxHuntingObjects = 10;
    int maxHurdleObjects = 4;
    int activeHurdleObjectsCount = 0;

    Routine SpawnRoutine();
};

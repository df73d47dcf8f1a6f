#pragma once
// Pools the hunting targets and hurdles and places them on free ground
// around the player's car.
#include <string>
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

    // For tests and the HUD's neighbours: the pool and what it counts.
    const std::vector<Ref<GameObject>>& pool() const { return objectPool; }
    int activeHurdles() const { return activeHurdleObjectsCount; }

private:
    std::vector<Ref<GameObject>> objectPool;
    Vector3 playerPosition;
    int maxHuntingObjects = 10;
    int maxHurdleObjects = 4;
    int activeHurdleObjectsCount = 0;

    Coroutine spawning_;

    Routine SpawnRoutine();
    // What is left of `objectTemplate`'s path after its folder: the prefix of its objects' names.
    static std::string TemplateName(const Template* objectTemplate);
    bool IsOf(const GameObject* go, const Template* objectTemplate) const;
    void CreatePool();
};

#pragma once
// Hands the player's car to the arena opponents; every 30 s one of them, picked
// at random, breaks off its route and chases the player.
#include <vector>

#include "platform/Component.h"

class TVX_AiCarController;
class Transform;
class WaypointsContainer;

class AiCarsManager : public Behaviour {
public:
    // The arena opponents.
    std::vector<Ref<TVX_AiCarController>> AiCars;
    // Opponents take turns to chase the player.
    bool StartAi = false;
    // The opponents' route.
    Ref<WaypointsContainer> AiPaths;
    // How it went: chases started, and the player cars handed over (a new one
    // comes after each explosion).
    int chases = 0;
    int playerCars = 0;

    void SetAiCars(Transform* Player);
    // Every opponent's chase target becomes Player.
    void ResetTarget(Transform* Player);
    // One random opponent chases, every 30 s, while StartAi is set.
    Routine ChaseRotation();

private:
    Ref<Transform> player_;
};

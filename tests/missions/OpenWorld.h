#pragma once
// The real open world for the mission tests: the gameplay scene in the open
// world mode, its mission points, offer panel, reminder and races, the player
// on foot or in a car, and the analytics sink.
#include <string>

#include "missions/MissionType.h"
#include "tests/support/TestContext.h"

class CheckPointLevel;
class GameManager;
class GameObject;
class LevelManager;
class MissionReminder;
class MissionTrigger;
class MissionTriggerPanel;
class TVX_CarController;
class Transform;
class UiManager;
struct Vector3;

class OpenWorld : public EngineTest {
protected:
    void SetUp() override;

    // Loads the gameplay scene in `mode` (the open world unless told) and runs
    // past its intro; `fromOpenWorld` 1 is a return from a mission.
    void Enter(int fromOpenWorld = 0, const std::string& mode = "OpenWorldMode");
    // Gets into car `n` where its look-alike is parked (as the door button does).
    TVX_CarController* Drive(int n = 0);

    static LevelManager& LM();
    static UiManager& Ui();
    static GameManager& GM();
    static MissionTriggerPanel& Panel();
    static MissionReminder& Reminder();
    static TVX_CarController* Car();
    static GameObject* Walker();
    static MissionTrigger* Point(MissionType mission);
    static CheckPointLevel* Race(int number);
    // The offer's sub-panel of that type is up.
    static bool Offering(MissionType mission);
    static bool Shown(const GameObject* go);
    // Puts the car (or the walker, on foot) at `at`, facing `yaw`, at rest.
    static void Place(Transform* who, Vector3 at, float yaw = 0);
    // How many progress events of that name the game reported (GameAnalytics).
    static int Reported(const std::string& name);
};

#pragma once
// Builds the playable situation of the gameplay and arena scenes from the
// stored mode and level, creates the player's car and hands it round, and
// runs car changes and the mission starts of the open world. What every mode
// shares is in LevelManager.cpp; LevelManagerCourses.cpp (career and
// demolition), LevelManagerOpenWorld.cpp and LevelManagerArena.cpp hold the rest.
#include <string>
#include <string_view>
#include <vector>

#include "missions/MissionType.h"
#include "platform/Component.h"
#include "platform/EventList.h"
#include "platform/Math.h"

class AiCarsManager;
class CheckPointLevel;
class ContainerLevelsManager;
class DoorTrigger;
class GameObject;
class GamePlayManager;
class HuntingChallengeManager;
class LevelProperties;
class OW_LevelData;
class TrafficSpawner;
class Transform;
class TVX_CarController;
class TVX_MobileButtons;
class UiManager;
struct Template;

class LevelManager : public Behaviour {
public:
    static inline Ref<LevelManager> instance;
    // Car-changed notification: subscribe with AddListener, unsubscribe with
    // RemoveListener. The level manager itself never raises it.
    using CarUpdateHandler = EventList<TVX_CarController*>::Fn;  // (Newcar)
    static inline EventList<TVX_CarController*> CarUpdatedEvent;

    // Scene references.
    std::vector<Ref<GameObject>> allUiForIntro;
    std::vector<Ref<GameObject>> carControlles;
    std::vector<Ref<GameObject>> HumanControlles;
    std::vector<Ref<OW_LevelData>> OpenWorldLevelsData;
    Ref<GameObject> HumanCharacter;
    Ref<GameObject> OpenWorldEnv;
    Ref<LevelProperties> ArenaEnv;
    Ref<Transform> CareerLevelsParent;
    Ref<Transform> DemolishLevelsParent;
    Ref<GameObject> GenericLight;
    const Template* MonsterTruckSmallTemplate = nullptr;
    const Template* TankSmallTemplate = nullptr;
    Ref<GameObject> AdIconEnterCar;
    Ref<GameObject> AllMissionTriggers;
    Ref<GameObject> AllFunnels;
    Ref<GameObject> AllCars;
    Ref<GamePlayManager> manager;
    Ref<::TrafficSpawner> TrafficSpawner;
    Ref<UiManager> UIManager_;
    Ref<AiCarsManager> AiCarManager;
    Ref<TVX_MobileButtons> TvxMobileButtonSC;
    Ref<HuntingChallengeManager> huntingChallengeManager;
    Ref<ContainerLevelsManager> ContainerLevelmanager;
    Ref<GameObject> FakeShadow;  // shared shadow plane placed under the driven car

    // Per car index, filled in the scene.
    std::vector<Ref<DoorTrigger>> OpenWorldCarModels;
    std::vector<Ref<GameObject>> Funnels;
    std::vector<Ref<CheckPointLevel>> CheckPointMissions;
    std::vector<Ref<TVX_CarController>> OpenWorldCars;
    std::vector<Ref<TVX_CarController>> InstantiatedCars;
    std::vector<Ref<GameObject>> PlayerCarModels;  // models copied as container-challenge prizes

    // Run-time state.
    Ref<GameObject> Level;
    std::string LevelPath;
    int crlevel = 0;
    Ref<GameObject> CurrentPlayer;
    Ref<GameObject> currentSpawnedCar;
    Ref<GameObject> currentIntro;
    bool PlayerIsInCar = false;
    bool CanChangeCar = true;
    bool _introSkipped = false;
    bool levelfail = false;
    bool fromopenworld = false;
    MissionType CurrentMission = MissionType::Collectable;
    bool IsContainerLevelPlaying = false;
    bool ConterMissionStatus = false;
    Ref<DoorTrigger> DoorTriggerPlayerCar;
    int CurrentCarIndex = 0;
    bool CarSelectFromMobile = false;
    bool CarChangeFromMobile = false;
    int dummyref = 0;
    Vector3 currentpos;
    Quaternion CurrentRot{0, 0, 0, 0};
    int num = 0;

    void Awake() override;
    // Builds the level of the stored mode.
    void OnEnable() override;

    void SpawnCar(Transform* spawnPoint);
    void SpawnTruck(Transform* spawnPoint);
    void InstantiateaSingleCar(int num, Transform* instiateTransform);
    void setDriveCar();
    void SkipIntro();
    void ActivateUi();
    void changeControlles(bool CarControlles);
    void CarControls(bool status);
    void DetectingPlayer(DoorTrigger* Car);
    void DriveCar(bool FromMobile);
    void ChangeCarInMob(int carIndex);
    void RewardCarChange();
    void CanChangeCarDelay();
    void ExitCar();
    void DisableCurrentCar(bool fromCar);
    void saveOpenWorldData();
    int getActiveCarIndex();
    void instantiateaOpenWorldCars();
    void InstantiateCar();
    void StartCheckPointMission(int level);
    // Whether race `level` exists, has gates and a car to drive it; says why not in the log.
    bool CanStartCheckPointMission(int level) const;
    void StartOWMission(TVX_CarController* SelectedCar);
    void ContinueOpenWorld();

    // setDriveCar, ActivateUi and CanChangeCarDelay are also called by name.
    bool OnMessage(std::string_view name) override;

    // The car this scene may drive: the selection when it is owned or lent for
    // this scene, else the last unlocked car (written back as the selection).
    int CarForThisScene();
    // Car index offered by DriveCar and waiting for its video; -1 when none.
    int pendingCar() const { return pendingCar_; }
    int uiActivations() const { return uiActivations_; }

private:
    UiManager* Ui() const;
    GamePlayManager* Manager() const;
    TVX_CarController* ActiveCar() const;
    bool BuildLevel(const std::string& path, Transform* parent);
    void CreateLevelCar();
    void BuildOpenWorld(int level);
    void BuildArena();
    void SpawnSubstitute(const Template* tmpl, Transform* spawnPoint);
    void RaiseSpawnPoint(Transform* spawnPoint, float height);
    // Car `carNumber` from its template at a pose; it becomes CurrentPlayer.
    GameObject* CreateCar(int carNumber, Vector3 position, Quaternion rotation);
    // Clears every reference the scene holds to a car about to be destroyed.
    void ForgetCar(TVX_CarController* car);

    bool built_ = false;
    bool spawnPointRaised_ = false;
    int pendingCar_ = -1;
    int uiActivations_ = 0;
};

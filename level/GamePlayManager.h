#pragma once
// Holds the car the player drives (the one way other components reach it),
// switches a new car in, and frees unreferenced assets once a minute.
#include <string_view>

#include "platform/Component.h"

class CameraDemolishSC;
class CameraMove;
class GameObject;
class TVX_CarController;
class TVX_ChaseCamera;

class GamePlayManager : public Behaviour {
public:
    static inline Ref<GamePlayManager> Instance;

    Ref<TVX_CarController> activePlayerVehicle;
    Ref<CameraMove> CarCameraMove;
    Ref<CameraDemolishSC> DemolishLevelCamera;
    Ref<TVX_ChaseCamera> TVX_Camera_;
    Ref<GameObject> HumanChracter;
    int groundLayerMask = 0;
    // Asset sweeps run so far (one at scene start, then one a minute).
    int unloadSweeps = 0;

    void Awake() override;
    void Start() override;

    void SetPlayerSettings(TVX_CarController* CurrentCar, bool customAngle, bool EnableTvxCam);
    void SetPlayerSettingsForDemolish(TVX_CarController* CurrentCar);
    void SetCarForDrive(TVX_CarController* newCar);
    void UnloadUnusedAssetsPeriodically();

    // UnloadUnusedAssetsPeriodically is called by name every 60 s.
    bool OnMessage(std::string_view name) override;

private:
    // Enables the car's deformation component a frame later.
    Routine EnableCarDamage(Ref<TVX_CarController> car);
    Routine UnloadAssets();
};

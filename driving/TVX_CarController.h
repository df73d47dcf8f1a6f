#pragma once
// The game's side of a car's vehicle controller: taking the car for driving and
// parking it, the driver figure, stopping nitro, the odometer, jump measurement
// in the open world, the coasting-drag rule, flip recovery and the wind effect.
// It sits beside the package's VehicleController, which does the physics.
#include "platform/Component.h"
#include "platform/Math.h"

class CarDamageController;
class CarShadow;
class CustomCameraAngle;
class DoorTrigger;
class GameObject;
class LevelManager;
class MinimapMarker;
class RotationController;
class TVX_Damage;
class VehicleController;

class TVX_CarController : public Behaviour {
public:
    // The package controller on the same object (inputs, speed, rigid body, wheels, nitro).
    Ref<VehicleController> controller;
    // Object carrying the car's health controller.
    Ref<GameObject> CarDamageController_;
    Ref<CarDamageController> CarDamageControllerSC;
    // A nitro burn is running.
    bool startNos = false;
    // Odometer on: distance is recorded each frame.
    bool recordDistance = false;
    Vector3 previousLoc;
    float distanceInKilometers = 0;
    // Spawn pose, set by the level manager.
    Vector3 StartPos;
    Quaternion StartRotation;
    Ref<DoorTrigger> ThisDoortrigger;
    Ref<LevelManager> LM;
    Ref<CarShadow> ThisCarShaddow;
    Ref<TVX_Damage> thisCarDamage;
    Ref<MinimapMarker> minimapMarker;
    Ref<CustomCameraAngle> thisCarCustomCarAngle;
    Ref<RotationController> ThisRotationController;
    // Layers counted as ground, copied from the gameplay manager.
    int groundLayerMask = 0;
    // No ground within 3.5 below the car.
    bool InAir = false;
    float inAirTime = 0;
    bool calculateJump = false;
    bool pointstratcheck = false;
    Vector3 jumpstartpos;
    float totaljump = 0;
    // Seconds spent rolled over at low speed.
    float flipTimer = 0;
    // Times RespawnCar put the car back on its wheels.
    int respawns = 0;

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;

    // Makes this car the driven car.
    void SetCarForDrive();
    // Parks this car.
    void ExitCar();
    // Shows or hides the driver figure.
    void CarCharacter(bool status);
    // Ends a running nitro burn through the driving controls.
    void StopNos();
    // Both front wheels touch the ground.
    bool isgrounded();
    // Upright (yaw kept) and 3 units higher.
    void RespawnCar();
    void startRcordDistance();
    void RecordDistance();
    // Back to StartPos and StartRotation.
    void ResetPos();
    // Enables the four wheel colliders.
    void enableCollider();
    // Ground probe, every 0.2 s.
    void CheckGround();

private:
    // A move by code (respawn, reset, a pose set from outside) is no distance
    // driven and no jump: start measuring again from here.
    void ForgetPosition();
    // True when the car moved further than its body's speed allows in dt.
    bool MovedByCode(Vector3 from, Vector3 to, float dt) const;
    void ResetJump();
    void ApplyDragRule();
    void FlipRecovery();
    void MeasureJump();
    // Where the jump measurement last saw the car.
    Vector3 lastStepPos_;
    bool stepPosKnown_ = false;
    // Driven by the package AI (an arena opponent), as seen at start.
    bool aiDriven_ = false;
};

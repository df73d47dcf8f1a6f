#pragma once
// A test world for the game's car hooks and driving controls: ground on the
// Ground layer, the gameplay singletons the hooks talk to, and cars from the
// shipped catalogue.
#include <functional>

#include "platform/Math.h"
#include "tests/support/TestContext.h"

class GamePlayManager;
class LevelManager;
class TVX_CarController;
class UiManager;
class VehicleController;

class DrivingWorldTest : public EngineTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A level quad of ground at height y over x0..x1, z0..z1.
    void AddGround(float y, float x0, float x1, float z0, float z1);
    void AddFlatFloor() { AddGround(0, -3000, 3000, -3000, 3000); }
    // A car from the catalogue at a pose, its suspension settled; parked.
    TVX_CarController* SpawnCar(Vector3 position, float yawDegrees = 0);
    // The same, taken for driving and made the gameplay manager's active car.
    TVX_CarController* DriveCar(Vector3 position, float yawDegrees = 0);
    // One frame at a time; `each` runs before every frame and stops early on false.
    void Run(float seconds, const std::function<bool()>& each = {});

    static VehicleController& Vc(TVX_CarController* car);

    GamePlayManager* gameplay = nullptr;
    LevelManager* levels = nullptr;
    UiManager* ui = nullptr;
};

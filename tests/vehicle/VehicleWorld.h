#pragma once
// A flat test world for the car tests: ground on the Ground layer and cars
// built from the shipped catalogue.
#include <functional>
#include <string>

#include "content/cars/CarBuilder.h"
#include "content/cars/CarCatalogue.h"
#include "tests/support/TestContext.h"

class VehicleController;
class Rigidbody;

class VehicleWorldTest : public EngineTest {
protected:
    void SetUp() override;

    // The first car of content/cars.json.
    static CarModel ShippedCar();
    VehicleController* SpawnCar(Vector3 position, const CarModel& model, float yawDegrees = 0);
    // One frame at a time; `each` runs before every frame, and stops early when it returns false.
    void Run(float seconds, const std::function<bool()>& each = {});
    // Full gas until the car reaches `kmh` (false if it never does in `limit` seconds).
    bool DriveUpTo(VehicleController* car, float kmh, float limit = 20);
    static float Heading(const VehicleController* car);
};

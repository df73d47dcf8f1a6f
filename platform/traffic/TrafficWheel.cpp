/*
 * Turns a wheel by the distance its car's odometer gained since the last update, which stays
 * correct at any speed or frame rate.
 */
#include "platform/traffic/TrafficWheel.h"

#include "platform/GameObject.h"
#include "platform/Transform.h"
#include "platform/traffic/TrafficCar.h"

void TrafficWheel::Start() {
    car_ = gameObject()->GetComponentInParent<TrafficCar>();
    if (auto* car = car_.get()) lastOdometer_ = car->odometer();
}

void TrafficWheel::Update() {
    TrafficCar* car = car_.get();
    if (!car) return;
    float driven = car->odometer() - lastOdometer_;
    // Taken before the checks below, so distance driven with the wheels off is not caught up
    // later.
    lastOdometer_ = car->odometer();
    if (!car->wheelsEnabled || radius <= 0 || driven == 0) return;
    // Distance over radius is the angle in radians: 0.7 m on a 0.35 m wheel is 2 radians, about
    // 115 degrees.
    transform()->Rotate(Vector3::right(), driven / radius * Mathf::Rad2Deg, Space::Self);
}

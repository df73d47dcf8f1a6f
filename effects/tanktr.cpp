/*
 * Turns the object about its local x axis by twice the vehicle's speed in degrees per second, so a
 * speed of 30 gives 60. The vehicle is looked up once, in Start, through the object's parents.
 */
#include "effects/tanktr.h"

#include "driving/TVX_CarController.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/vehicle/VehicleController.h"

void tanktr::Start() { vehicle = gameObject()->GetComponentInParent<TVX_CarController>(); }

void tanktr::Update() {
    auto* car = vehicle.get();
    if (!car) return;
    const auto* vc = car->controller.get();
    transform()->Rotate(Vector3(Time::deltaTime * (vc ? vc->speed : 0.0f) * 2, 0, 0));
}

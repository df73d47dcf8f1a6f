/*
 * Scrolls the texture by the speed of the active player's car, which is looked up every frame so
 * that a change of car is followed. The controller's speed is divided by 100, so 50 scrolls by 0.5
 * a second. Without a car the offset stays put.
 */
#include "effects/TankTyres.h"

#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"
#include "platform/Time.h"
#include "platform/vehicle/VehicleController.h"

void TankTyres::Start() {
    if (mat) return;
    if (auto* r = GetComponent<MeshRenderer>(); r && r->material()) mat = r->materials.front();
}

void TankTyres::Update() {
    auto* car = ActivePlayerCar();
    if (!car) return;
    const auto* vc = car->controller.get();
    speed = (vc ? vc->speed : 0.0f) / 100.0f;
    offset.x -= speed * Time::deltaTime;
    if (mat) mat->SetTextureOffset("_MainTex", offset);
}

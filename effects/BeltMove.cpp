/*
 * Advances a texture offset each frame by the vehicle's speed times the belt's own factor and the
 * frame time. Without a vehicle component nothing moves, and without a controller the speed counts
 * as 0.
 */
#include "effects/BeltMove.h"

#include "driving/TVX_CarController.h"
#include "platform/GameObject.h"
#include "platform/Material.h"
#include "platform/Time.h"
#include "platform/vehicle/VehicleController.h"

void BeltMove::Start() { vehicle = GetComponent<TVX_CarController>(); }

void BeltMove::Update() {
    auto* car = vehicle.get();
    if (!car) return;
    const auto* vc = car->controller.get();
    offsetX += (vc ? vc->speed : 0.0f) * speed * Time::deltaTime;
    if (beltMat) beltMat->SetTextureOffset("_MainTex", {offsetX, 0});
}

/*
 * When the player's car explodes, OnCarBlast takes the chase camera off the car, hangs it under a
 * detached pivot that drifts for 1.5 s, and switches the car's controllers off.
 */
#include "driving/TVX_ChaseCamera.h"

#include "camera/CameraShaker.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

void TVX_ChaseCamera::OnCarBlast() {
    TVX_CarController* car = ActivePlayerCar();
    if (auto* health = ActivePlayerCarHealth()) health->cameraIsFar = true;

    if (!camera) camera = GetComponent<VehicleCamera>();
    auto* chase = camera.get();
    if (chase) {
        chase->target = nullptr;
        chase->playerCar = nullptr;
    }

    Transform* camTransform = chase ? chase->transform() : transform();
    if (auto* pivot = CameraParent.get()) {
        Transform* p = pivot->transform();
        // Detached first, with its world pose kept, so the local position below is the world
        // position and the drift of -7, 4, 0 runs along world axes, not along those of a parent.
        p->SetParent(nullptr, true);
        camTransform->SetParent(p, true);
        // The pivot drifts and carries the camera, which keeps its last view.
        DOLocalMove(p, p->localPosition() + Vector3(-7, 4, 0), 1.5f);
    }
    if (auto* shaker = camTransform->GetComponent<CameraShaker>()) shaker->enabled = true;

    if (car) {
        if (auto* vc = car->controller.get()) vc->enabled = false;
        car->enabled = false;
    }
}

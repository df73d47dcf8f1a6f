#include "driving/TVX_ChaseCamera.h"

#include <cmath>

#include "camera/CameraShaker.h"
#include "damage/CarDamageController.h"
#include "driving/TVX_CarController.h"
#include "level/ActiveCar.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"

void TVX_ChaseCamera::OnCarBlast() {
    TVX_CarController* car = ActivePlayerCar();
    if (car) blastFocus_ = car->transform();
    if (auto* health = ActivePlayerCarHealth()) {
        health->cameraIsFar = true;
        // The wreck is what is left to see (it leaves the car once it falls).
        if (GameObject* wreck = health->DestroyedCar.get()) blastFocus_ = wreck->transform();
    }

    if (!camera) camera = GetComponent<VehicleCamera>();
    auto* chase = camera.get();
    if (chase) {
        chase->target = nullptr;
        chase->playerCar = nullptr;
    }

    Transform* camTransform = chase ? chase->transform() : transform();
    if (auto* pivot = CameraParent.get()) {
        Transform* p = pivot->transform();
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

void TVX_ChaseCamera::LateUpdate() {
    Transform* focus = blastFocus_.get();
    auto* chase = camera.get();
    if (!focus || !chase) return;
    Transform* cam = chase->transform();
    const Vector3 to = focus->position() + Vector3(0, 0.5f, 0) - cam->position();
    if (to.sqrMagnitude() < 1e-4f) return;
    // Eased, so the drift still reads as the camera pulling back from the blast.
    const float k = 1 - std::exp(-3 * Time::deltaTime);
    cam->SetRotation(Quaternion::Slerp(cam->rotation(), Quaternion::LookRotation(to), k));
}

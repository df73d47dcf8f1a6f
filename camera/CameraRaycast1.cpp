#include "camera/CameraRaycast1.h"

#include "camera/EnemyRay.h"
#include "driving/TVX_CarController.h"
#include "platform/Transform.h"

void CameraRaycast1::Awake() { Instance = this; }

void CameraRaycast1::Update() {
    if (auto* car = enemy_ray::CarAhead(*transform(), raycastDistance)) targetCar = car;
}

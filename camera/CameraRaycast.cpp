#include "camera/CameraRaycast.h"

#include "camera/EnemyRay.h"
#include "driving/TVX_CarController.h"
#include "platform/Transform.h"

void CameraRaycast::Awake() { Instance = this; }

void CameraRaycast::Update() {
    if (auto* car = enemy_ray::CarAhead(*transform(), raycastDistance)) targetCar = car;
}

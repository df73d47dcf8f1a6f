/*
 * Looks for an enemy car ahead of the camera every frame; a miss leaves targetCar at the last car
 * found.
 */
#include "camera/CameraRaycast.h"

#include "camera/EnemyRay.h"
#include "driving/TVX_CarController.h"
#include "platform/Engine.h"
#include "platform/Transform.h"

namespace {
const StaticReset kStatics([] { CameraRaycast::Instance.reset(); });
}  // namespace

void CameraRaycast::Awake() { Instance = this; }

void CameraRaycast::Update() {
    if (auto* car = enemy_ray::CarAhead(*transform(), raycastDistance)) targetCar = car;
}

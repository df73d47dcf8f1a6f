/*
 * Remembers in targetCar the last enemy car its forward ray found, so looking away does not clear
 * it.
 */
#include "camera/CameraRaycast1.h"

#include "camera/EnemyRay.h"
#include "driving/TVX_CarController.h"
#include "platform/Engine.h"
#include "platform/Transform.h"

namespace {
const StaticReset kStatics([] { CameraRaycast1::Instance.reset(); });
}  // namespace

void CameraRaycast1::Awake() { Instance = this; }

void CameraRaycast1::Update() {
    if (auto* car = enemy_ray::CarAhead(*transform(), raycastDistance)) targetCar = car;
}

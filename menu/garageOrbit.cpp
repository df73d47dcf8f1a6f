#include "menu/garageOrbit.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { garageOrbit::Instance.reset(); });
}  // namespace

void garageOrbit::Start() { NOT_BUILT(); }

void garageOrbit::FixedUpdate() { NOT_BUILT(); }

void garageOrbit::OnDisable() { NOT_BUILT(); }

void garageOrbit::saveCameraAngle() { NOT_BUILT(); }

void garageOrbit::canMove() { NOT_BUILT(); }

void garageOrbit::cantMove() { NOT_BUILT(); }

bool garageOrbit::isValidTouch(const Touch& touch) {
    NOT_BUILT();
    return false;
}

float garageOrbit::ClampAngle(float angle, float min, float max) {
    NOT_BUILT();
    return 0;
}

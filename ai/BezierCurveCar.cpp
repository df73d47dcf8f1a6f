#include "ai/BezierCurveCar.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace {
const StaticReset kStatics([] { BezierCurveCar::instance.reset(); });
}  // namespace

void BezierCurveCar::Awake() { NOT_BUILT(); }
void BezierCurveCar::Update() { NOT_BUILT(); }

#include "ai/BezierCurveCar.h"

#include "platform/Log.h"

void BezierCurveCar::Awake() { NOT_BUILT(); }
void BezierCurveCar::Update() { NOT_BUILT(); }

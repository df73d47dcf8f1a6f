#include "driving/CarShadow.h"

#include "platform/Log.h"

void CarShadow::Start() { NOT_BUILT(); }
void CarShadow::Update() { NOT_BUILT(); }
void CarShadow::startShadow() { NOT_BUILT(); }
void CarShadow::DisableShadow() { NOT_BUILT(); }

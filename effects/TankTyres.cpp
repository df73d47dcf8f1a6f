#include "effects/TankTyres.h"

#include "platform/Log.h"

void TankTyres::Start() { NOT_BUILT(); }
void TankTyres::Update() { NOT_BUILT(); }

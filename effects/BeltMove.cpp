#include "effects/BeltMove.h"

#include "platform/Log.h"

void BeltMove::Start() { NOT_BUILT(); }
void BeltMove::Update() { NOT_BUILT(); }

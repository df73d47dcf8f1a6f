#include "effects/RoadSideArrows.h"

#include "platform/Log.h"

void RoadSideArrows::Update() { NOT_BUILT(); }

#include "effects/SideScroller.h"

#include "platform/Log.h"

void SideScroller::Update() { NOT_BUILT(); }

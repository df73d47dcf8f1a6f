#include "effects/ScrollUV.h"

#include "platform/Log.h"

void ScrollUV::Start() { NOT_BUILT(); }
void ScrollUV::Update() { NOT_BUILT(); }

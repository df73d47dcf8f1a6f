#include "effects/tanktr.h"

#include "platform/Log.h"

void tanktr::Start() { NOT_BUILT(); }
void tanktr::Update() { NOT_BUILT(); }

#include "level/SetColliders.h"

#include "platform/Log.h"

void SetColliders::Update() { NOT_BUILT(); }

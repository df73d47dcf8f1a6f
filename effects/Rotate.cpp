#include "effects/Rotate.h"

#include "platform/Log.h"

void Rotate::Update() { NOT_BUILT(); }

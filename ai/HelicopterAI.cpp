#include "ai/HelicopterAI.h"

#include "platform/Log.h"

void HelicopterAI::Update() { NOT_BUILT(); }

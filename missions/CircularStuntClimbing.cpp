#include "missions/CircularStuntClimbing.h"

#include "platform/Log.h"

void CircularStuntClimbing::Start() { NOT_BUILT(); }

void CircularStuntClimbing::Update() { NOT_BUILT(); }

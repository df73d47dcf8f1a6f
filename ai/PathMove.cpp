#include "ai/PathMove.h"

#include "platform/Log.h"

void PathMove::Start() { NOT_BUILT(); }
void PathMove::StartPath() { NOT_BUILT(); }
void PathMove::StopPath() { NOT_BUILT(); }

#include "damage/stable.h"

#include "platform/Log.h"

void stable::Start() { NOT_BUILT(); }
void stable::Update() { NOT_BUILT(); }

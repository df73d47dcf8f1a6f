#include "damage/KeepItStraight.h"

#include "platform/Log.h"

void KeepItStraight::Start() { NOT_BUILT(); }
void KeepItStraight::Update() { NOT_BUILT(); }

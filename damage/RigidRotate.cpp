#include "damage/RigidRotate.h"

#include "platform/Log.h"

void RigidRotate::Start() { NOT_BUILT(); }
void RigidRotate::FixedUpdate() { NOT_BUILT(); }

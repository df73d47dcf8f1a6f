#include "ai/MovementAnim.h"

#include "platform/Log.h"

void MovementAnim::Update() { NOT_BUILT(); }

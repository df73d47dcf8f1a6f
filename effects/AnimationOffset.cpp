#include "effects/AnimationOffset.h"

#include "platform/Log.h"

void AnimationOffset::Start() { NOT_BUILT(); }
void AnimationOffset::Update() { NOT_BUILT(); }

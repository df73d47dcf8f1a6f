#include "ai/AnimatedCarScript.h"

#include "platform/Log.h"

void AnimatedCarScript::OnEnable() { NOT_BUILT(); }

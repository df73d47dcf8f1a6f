#include "effects/AnimationScript.h"

#include "platform/Log.h"

void AnimationScript::OnEnable() { NOT_BUILT(); }
void AnimationScript::OnDisable() { NOT_BUILT(); }

Routine AnimationScript::MoveLoop() {
    NOT_BUILT();
    co_return;
}

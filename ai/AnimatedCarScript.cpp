/*
 * Marks the car as moving and shows its flare on enabling.
 */
#include "ai/AnimatedCarScript.h"

#include "platform/GameObject.h"
#include "platform/UI.h"

void AnimatedCarScript::OnEnable() {
    isMoving = true;
    Show(flare, true);
}

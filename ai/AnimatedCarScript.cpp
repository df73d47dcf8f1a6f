#include "ai/AnimatedCarScript.h"

#include "platform/GameObject.h"

void AnimatedCarScript::OnEnable() {
    isMoving = true;
    if (auto* f = flare.get()) f->SetActive(true);
}

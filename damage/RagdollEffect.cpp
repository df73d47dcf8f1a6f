#include "damage/RagdollEffect.h"

#include "platform/Log.h"

void RagdollEffect::Awake() { NOT_BUILT(); }
void RagdollEffect::OnEnable() { NOT_BUILT(); }
void RagdollEffect::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

Routine RagdollEffect::StartMovers() {
    NOT_BUILT();
    co_return;
}

void RagdollEffect::OnValidate() { NOT_BUILT(); }

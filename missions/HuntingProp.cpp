#include "missions/HuntingProp.h"

#include "platform/Log.h"

void HuntingProp::Start() { NOT_BUILT(); }

void HuntingProp::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void HuntingProp::OnDisable() { NOT_BUILT(); }

void HuntingProp::Blast() { NOT_BUILT(); }

void HuntingProp::ResetParts() { NOT_BUILT(); }

void HuntingProp::DeactiveAfterHit() { NOT_BUILT(); }

bool HuntingProp::OnMessage(std::string_view name) {
    NOT_BUILT();
    return false;
}

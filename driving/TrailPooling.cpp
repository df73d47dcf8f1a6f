#include "driving/TrailPooling.h"

#include "platform/Log.h"

void TrailPooling::Awake() { NOT_BUILT(); }
void TrailPooling::Start() { NOT_BUILT(); }

GameObject* TrailPooling::GetPooledObject() {
    NOT_BUILT();
    return {};
}

Routine TrailPooling::checkParticle() {
    NOT_BUILT();
    co_return;
}

#include "level/FallCollisionFail.h"

#include "platform/Log.h"

void FallCollisionFail::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

void FallCollisionFail::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }

void FallCollisionFail::StopPlayer() { NOT_BUILT(); }

Routine FallCollisionFail::CameraPullBack(float T) {
    NOT_BUILT();
    co_return;
}

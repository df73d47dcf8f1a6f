#include "damage/ApplyForceOnCollision.h"

#include "platform/Log.h"

void ApplyForceOnCollision::OnTriggerEnter(Collider& other) { NOT_BUILT(); }
void ApplyForceOnCollision::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }
void ApplyForceOnCollision::OnePunch() { NOT_BUILT(); }
void ApplyForceOnCollision::OffAnimation() { NOT_BUILT(); }

Routine ApplyForceOnCollision::PunchRoutine() {
    NOT_BUILT();
    co_return;
}

#include "damage/DestroyableWall.h"

#include "platform/Log.h"

void DestroyableWall::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

Routine DestroyableWall::ExploadWall(Ref<Transform> Playercar) {
    NOT_BUILT();
    co_return;
}

Routine DestroyableWall::DelayedExplosion(Ref<Rigidbody> rigid) {
    NOT_BUILT();
    co_return;
}

Routine DestroyableWall::DeactivewallPart(Ref<GameObject> wallPart) {
    NOT_BUILT();
    co_return;
}

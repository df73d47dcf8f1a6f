#include "damage/Cannon.h"

#include "platform/Log.h"

void Cannon::OnTriggerEnter(Collider& other) { NOT_BUILT(); }

bool Cannon::OnMessage(std::string_view name) {
    NOT_BUILT();
    return {};
}

void Cannon::DestroyWalls() { NOT_BUILT(); }

Routine Cannon::setCannon(Ref<Rigidbody> Player) {
    NOT_BUILT();
    co_return;
}

void Cannon::StartCutscene() { NOT_BUILT(); }

std::vector<Vector3> Cannon::GetPathPoints() {
    NOT_BUILT();
    return {};
}

void Cannon::LookAtTarget() { NOT_BUILT(); }
void Cannon::OnCutsceneComplete() { NOT_BUILT(); }

Routine Cannon::Activecarcam() {
    NOT_BUILT();
    co_return;
}

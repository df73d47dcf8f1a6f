#include "damage/Damage.h"

#include "platform/Log.h"

void Damage::Start() { NOT_BUILT(); }
void Damage::Update() { NOT_BUILT(); }
void Damage::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }
void Damage::Reload() { NOT_BUILT(); }
void Damage::DetachAllParts() { NOT_BUILT(); }
void Damage::AttachAllPartsAgain() { NOT_BUILT(); }
void Damage::Delete() { NOT_BUILT(); }
void Damage::Save() { NOT_BUILT(); }
void Damage::Load() { NOT_BUILT(); }

Routine Damage::genrateAudio() {
    NOT_BUILT();
    co_return;
}

Vector3 Damage::NearestVertex(Transform* meshTransform, const Mesh& mesh, Vector3 worldPoint) {
    NOT_BUILT();
    return {};
}

void Damage::DamageMesh(float impulse) { NOT_BUILT(); }
void Damage::DamagePart(float impulse) { NOT_BUILT(); }
void Damage::Deform() { NOT_BUILT(); }
void Damage::Repair() { NOT_BUILT(); }
void Damage::DeformAtPoint(Vector3 hitPoint) { NOT_BUILT(); }

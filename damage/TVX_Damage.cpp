#include "damage/TVX_Damage.h"

#include "platform/Log.h"

void TVX_Damage::Start() { NOT_BUILT(); }
void TVX_Damage::Update() { NOT_BUILT(); }
void TVX_Damage::OnCollisionEnter(Collision& collision) { NOT_BUILT(); }
void TVX_Damage::Reload() { NOT_BUILT(); }
void TVX_Damage::DetachAllParts() { NOT_BUILT(); }
void TVX_Damage::AttachAllPartsAgain() { NOT_BUILT(); }
void TVX_Damage::Delete() { NOT_BUILT(); }
void TVX_Damage::Save() { NOT_BUILT(); }
void TVX_Damage::Load() { NOT_BUILT(); }

Routine TVX_Damage::genrateAudio() {
    NOT_BUILT();
    co_return;
}

Vector3 TVX_Damage::NearestVertex(Transform* meshTransform, const Mesh& mesh, Vector3 worldPoint) {
    NOT_BUILT();
    return {};
}

void TVX_Damage::DamageMesh(float impulse) { NOT_BUILT(); }
void TVX_Damage::DamageWheel(float impulse) { NOT_BUILT(); }
void TVX_Damage::DamagePart(float impulse) { NOT_BUILT(); }
void TVX_Damage::DetachWheel(VehicleWheel& wheel) { NOT_BUILT(); }
void TVX_Damage::Deform() { NOT_BUILT(); }
void TVX_Damage::Repair() { NOT_BUILT(); }

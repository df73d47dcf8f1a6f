/*
 * Dents and repairs an object's meshes and passes damage on to its detachable parts. A collision
 * pushes the first mesh at the hit point straight away, DamageMesh and DamagePart work from the
 * stored contactPoint, and Update lets Repair and Deform advance frame by frame as their flags
 * ask. The vertex work is left to meshes_, which gets the same three lists through Owned on each
 * call. Start comes first, because it resets the flags and hands those lists to Capture.
 */
#include "damage/Damage.h"

#include <sstream>

#include "core/SoundManager.h"
#include "damage/TVX_DetachablePart.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/store/KeyValueStore.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleUtils.h"

namespace {
bool Usable(const MeshFilter* mf) { return mf && mf->mesh; }

// Every layer but "Ignore Raycast".
constexpr int kDefaultRaycastLayers = ~(1 << 2);
}  // namespace

void Damage::Start() {
    Reload();
    // Props dent by their own radius at the hit point.
    meshes_.Capture(Owned(), Radius_ > 0 ? Radius_ : deformationRadius);
    StartCoroutine(genrateAudio());
}

void Damage::Update() {
    Repair();
    Deform();
}

void Damage::OnCollisionEnter(Collision& collision) {
    if (collision.contacts.empty()) return;
    const ContactPoint& first = collision.contacts[0];
    RaycastHit hit;
    // The ray starts 0.1 off the contact along its normal and looks back, so the point used lies
    // on a collider's surface. If nothing is hit, there is no dent.
    if (!Physics::Raycast(first.point + first.normal * 0.1f, -first.normal, &hit, Mathf::Infinity,
                          kDefaultRaycastLayers))
        return;
    std::ostringstream text;
    text << "Accurate Hit Point: (" << hit.point.x << ", " << hit.point.y << ", " << hit.point.z << ")";
    Debug::Log(text.str());
    DeformAtPoint(hit.point);
}

void Damage::Reload() {
    repairNow = false;
    // Idle state of the two flag pairs: Repair works while repairNow is set and repaired is not,
    // Deform while deformingNow is set and deformed is not.
    repaired = true;
    deformingNow = false;
    deformed = false;
    deformationTime = 0;
}

void Damage::DetachAllParts() {
    for (auto& ref : parts)
        if (auto* part = ref.get()) part->DetachPartOnCommand();
}

void Damage::AttachAllPartsAgain() {
    for (auto& ref : parts)
        if (auto* part = ref.get()) part->AttachPartsAgain();
}

void Damage::Delete() { Prefs::DeleteKey(saveName + "_DamageData"); }
void Damage::Save() {}
void Damage::Load() {}

Routine Damage::genrateAudio() {
    co_await wait_seconds(0);
    if (auto* sound = SoundManager::instance.get()) audioClip = sound->crash;
    AudioSource* source = nullptr;
    if (VehicleSettings::useSharedAudioSources)
        if (auto* t = transform()->Find("All Audio Sources/Damage Sound AudioSource"))
            source = t->gameObject()->GetComponent<AudioSource>();
    // Reached with shared sources off, and also when the shared one cannot be found.
    if (!source) {
        // Props stay silent.
        source =
            NewAudioSource(gameObject(), "Damage Sound AudioSource", 5, 50, 0, audioClip, true, true, false);
        if (source && !VehicleSettings::useSharedAudioSources)
            source->transform()->SetPosition(transform()->position());
    }
    if (source) source->loop = false;
    audioSource = source;
}

Vector3 Damage::NearestVertex(Transform* meshTransform, const Mesh& mesh, Vector3 worldPoint) {
    return dent::NearestVertex(*meshTransform, mesh, worldPoint);
}

OwnedMeshes Damage::Owned() { return {meshFilters, originalMeshData, damagedMeshData}; }

void Damage::DamageMesh(float amount) {
    // contactPoint must be filled in before the call; a radius of zero or less means no mesh dent.
    if (deformationRadius <= 0) return;
    Transform* self = transform();
    const DeformableMesh::Contact c(contactPoint.point, self->position(), deformationRadius, amount,
                                    deformationMultiplier, maximumDamage);
    if (meshes_.Dent(Owned(), *self, c, dentPass)) collisionDirection = c.direction;
}

void Damage::DamagePart(float amount) {
    const Vector3 contact = contactPoint.point;
    for (auto& ref : parts) {
        TVX_DetachablePart* part = ref.get();
        if (!part || !part->gameObject()->activeInHierarchy()) continue;
        if (auto* col = part->partCollider.get()) {
            // Measured to the collider's bounding box, with linear falloff: for amount 10, radius
            // 0.5 and distance 0.2 the part gets 10 - 0.4 * 10 = 6, times partDamageMultiplier. At
            // the full radius it gets 0.
            const float d = Vector3::Distance(contact, col->ClosestPointOnBounds(contact));
            if (d <= deformationRadius)
                part->OnCollision((amount - Mathf::Clamp01(d / deformationRadius) * amount) *
                                  partDamageMultiplier);
        } else if (Vector3::Distance(contact, part->transform()->position()) < 1) {
            // Without a collider the distance to the part's position decides: the full amount
            // within 1 unit, nothing beyond.
            part->OnCollision(partDamageMultiplier * amount);
        }
    }
}

void Damage::Deform() {
    if (!deformingNow || deformed) return;
    // Taken as finished, then reopened below while eased motion has time left. Accurate mode goes
    // on until deformationTime passes 1, about 50 frames of 0.02 s; otherwise a single step is
    // made.
    deformed = true;
    deformationTime += Time::deltaTime;
    const bool eased = deformationMode == DeformationMode::Accurate;
    const DeformableMesh::Step step{eased, Time::deltaTime * 5, recalculateNormals, recalculateBounds};
    meshes_.Deform(Owned(), step, dentPass);
    if (eased && deformationTime <= 1) {
        deformed = false;
    } else {
        deformingNow = false;
        deformationTime = 0;
    }
}

void Damage::Repair() {
    if (!repairNow || repaired) return;
    repaired = true;
    const bool eased = deformationMode == DeformationMode::Accurate;
    const DeformableMesh::Step step{eased, Time::deltaTime * 5, recalculateNormals, recalculateBounds};
    // A false result clears repaired, so the next Update tries again. The parts below get OnRepair
    // on each such pass.
    if (!meshes_.Repair(Owned(), step, minimumVertDistanceForDamagedMesh, dentPass)) repaired = false;
    for (auto& ref : parts)
        if (auto* part = ref.get()) part->OnRepair();
    if (repaired) repairNow = false;
}

void Damage::DeformAtPoint(Vector3 hitPoint) {
    if (meshFilters.empty()) return;
    MeshFilter* mf = meshFilters[0].get();
    if (!Usable(mf)) return;
    Transform* self = transform();
    const Vector3 hit = self->InverseTransformPoint(hitPoint);
    // An object's own position in its own local space is the origin, so that is the centre handed
    // to PushToward.
    const Vector3 centre = self->InverseTransformPoint(self->position());
    meshes_.PushToward(Owned(), 0, hit, centre, Radius_, stregnth_, dentPass);
}

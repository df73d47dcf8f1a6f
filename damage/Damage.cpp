#include "damage/Damage.h"

#include <sstream>

#include "core/SoundManager.h"
#include "damage/DentIndex.h"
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
    originalMeshData.clear();
    for (auto& ref : meshFilters) {
        OriginalMeshVerts entry;
        if (auto* mf = ref.get(); Usable(mf)) {
            mf->mesh->MarkDynamic();
            entry.meshVerts = mf->mesh->vertices();
        }
        originalMeshData.push_back(std::move(entry));
    }
    damagedMeshData = originalMeshData;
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
    const Vector3 local = meshTransform->InverseTransformPoint(worldPoint);
    const auto& verts = mesh.vertices();
    if (verts.empty()) return meshTransform->position();
    size_t best = 0;
    float bestSq = dent::SqrDistance(verts[0], local);
    for (size_t i = 1; i < verts.size(); ++i) {
        const float sq = dent::SqrDistance(verts[i], local);
        if (sq < bestSq) {
            bestSq = sq;
            best = i;
        }
    }
    return meshTransform->TransformPoint(verts[best]);
}

void Damage::DamageMesh(float amount) {
    if (deformationRadius <= 0) return;
    Transform* self = transform();
    for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        MeshFilter* mf = meshFilters[i].get();
        if (!Usable(mf) || !mf->gameObject()->activeInHierarchy()) continue;
        auto& target = damagedMeshData[i].meshVerts;
        const auto& original = originalMeshData[i].meshVerts;
        if (original.size() != target.size()) continue;
        Transform* mt = mf->transform();
        if (Vector3::Distance(contactPoint.point, NearestVertex(mt, *mf->mesh, contactPoint.point)) >
            deformationRadius)
            continue;
        collisionDirection = (self->position() - contactPoint.point).normalized();
        point = mt->InverseTransformPoint(contactPoint.point);
        for (size_t j = 0; j < target.size(); ++j) {
            Vector3& v = target[j];
            distanceToVert = (point - v).magnitude();
            if (!(distanceToVert <= deformationRadius)) continue;
            damage = amount - Mathf::Clamp01(distanceToVert / deformationRadius) * amount;
            const Vector3 offset = collisionDirection * damage * (deformationMultiplier / 10.0f);
            v = self->InverseTransformPoint(self->TransformPoint(v) + offset);
            if (maximumDamage > 0 && (v - original[j]).magnitude() > maximumDamage)
                v = original[j] + (v - original[j]).normalized() * maximumDamage;
        }
    }
}

void Damage::DamagePart(float amount) {
    const Vector3 contact = contactPoint.point;
    for (auto& ref : parts) {
        TVX_DetachablePart* part = ref.get();
        if (!part || !part->gameObject()->activeInHierarchy()) continue;
        if (auto* col = part->partCollider.get()) {
            const float d = Vector3::Distance(contact, col->ClosestPointOnBounds(contact));
            if (d <= deformationRadius)
                part->OnCollision((amount - Mathf::Clamp01(d / deformationRadius) * amount) *
                                  partDamageMultiplier);
        } else if (Vector3::Distance(contact, part->transform()->position()) < 1) {
            part->OnCollision(partDamageMultiplier * amount);
        }
    }
}

void Damage::Deform() {
    if (!deformingNow || deformed) return;
    deformed = true;
    deformationTime += Time::deltaTime;
    const bool eased = deformationMode == DeformationMode::Accurate;
    const float k = Time::deltaTime * 5;
    for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        MeshFilter* mf = meshFilters[i].get();
        if (!Usable(mf)) continue;
        const auto& target = damagedMeshData[i].meshVerts;
        vertices = mf->mesh->vertices();
        if (vertices.size() != target.size()) continue;
        for (size_t j = 0; j < vertices.size(); ++j)
            vertices[j] = dent::StepToward(vertices[j], target[j], eased, k);
        mf->mesh->SetVertices(vertices);
        if (recalculateNormals) mf->mesh->RecalculateNormals();
        if (recalculateBounds) mf->mesh->RecalculateBounds();
    }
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
    const float k = Time::deltaTime * 5;
    for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        MeshFilter* mf = meshFilters[i].get();
        if (!Usable(mf)) continue;
        const auto& original = originalMeshData[i].meshVerts;
        vertices = mf->mesh->vertices();
        if (vertices.size() != original.size()) continue;
        for (size_t j = 0; j < vertices.size(); ++j) {
            vertices[j] = dent::StepToward(vertices[j], original[j], eased, k);
            if (Vector3::Distance(vertices[j], original[j]) >= minimumVertDistanceForDamagedMesh)
                repaired = false;
        }
        damagedMeshData[i].meshVerts = vertices;
        mf->mesh->SetVertices(vertices);
        if (recalculateNormals) mf->mesh->RecalculateNormals();
        if (recalculateBounds) mf->mesh->RecalculateBounds();
    }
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
    const Vector3 centre = self->InverseTransformPoint(self->position());
    vertices = mf->mesh->vertices();
    for (Vector3& v : vertices) {
        const float distance = (hit - v).magnitude();
        if (!(distance < Radius_)) continue;
        const Vector3 direction = (centre - v).normalized();
        v += direction * stregnth_ * (Radius_ - distance);
    }
    mf->mesh->SetVertices(vertices);
    mf->mesh->RecalculateNormals();
}

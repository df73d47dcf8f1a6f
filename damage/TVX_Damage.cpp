#include "damage/TVX_Damage.h"

#include <algorithm>

#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "damage/CarDamageController.h"
#include "damage/TVX_DetachablePart.h"
#include "driving/TVX_CarController.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Layers.h"
#include "platform/Light.h"
#include "platform/Log.h"
#include "platform/MeshRenderer.h"
#include "platform/Resources.h"
#include "platform/Routine.h"
#include "platform/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/physics/WheelCollider.h"
#include "platform/store/KeyValueStore.h"
#include "platform/vehicle/VehicleController.h"
#include "platform/vehicle/VehicleSettings.h"
#include "platform/vehicle/VehicleUtils.h"

namespace {
// Damage amounts are capped here, whatever the impulse.
constexpr float kMaximumAmount = 6;

bool Usable(const MeshFilter* mf) { return mf && mf->mesh; }
}  // namespace

VehicleController* TVX_Damage::Vehicle() const {
    auto* car = ThisCar.get();
    return car ? car->controller.get() : nullptr;
}

Transform* TVX_Damage::CarTransform() {
    auto* car = ThisCar.get();
    return car ? car->transform() : transform();
}

void TVX_Damage::Start() {
    ThisCar = GetComponent<TVX_CarController>();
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
    meshIndex_.assign(meshFilters.size(), {});

    originalWheelData.clear();
    if (auto* vc = Vehicle()) {
        for (auto& wheel : vc->wheels) {
            OriginalWheelPos pose;
            if (auto* t = wheel.wheelTransform.get()) {
                pose.wheelPosition = t->localPosition();
                pose.wheelRotation = t->localRotation();
            }
            originalWheelData.push_back(pose);
        }
    }
    damagedWheelData = originalWheelData;
    wheelTorn_.assign(originalWheelData.size(), false);

    StartCoroutine(genrateAudio());
}

void TVX_Damage::Update() {
    Repair();
    Deform();
}

void TVX_Damage::OnCollisionEnter(Collision& collision) {
    if (!enabled || damagedMeshData.empty()) return;
    GameObject* other = collision.gameObject;
    if (!other && collision.collider) other = collision.collider->gameObject();
    if (!other || !LayerMask::Contains(damageFilter, other->layer)) return;
    // The car's own panels rubbing on its body are no crash.
    if (other->transform()->IsChildOf(transform())) return;
    if (auto* part = other->GetComponent<TVX_DetachablePart>())
        for (auto& ref : parts)
            if (ref.get() == part) return;

    const float raw = collision.impulse.magnitude() / 1000.0f;
    // Each car reports to its own health controller, not to whichever car is driven.
    if (!IsAi)
        if (auto* car = ThisCar.get())
            if (auto* health = car->CarDamageControllerSC.get()) health->DamageCar(raw);

    impulse = raw < minimumCollisionImpulse ? 0.0f : std::min(raw, kMaximumAmount);
    if (PrefsManager::GetGameMode() != PrefsManager::OpenWorld && impulse < 1) impulse = 0.5f;

    if (collision.contacts.empty()) return;
    const ContactPoint& first = collision.contacts[0];
    if (!IsAi)
        if (auto* vc = Vehicle()) vc->ContactSpark(first.point);
    if (impulse <= 0) return;

    if (auto* source = audioSource.get(); source && !source->isPlaying()) {
        source->volume = 0.3f;
        source->clip = audioClip;
        source->Play();
    }

    repairNow = false;
    repaired = false;
    deformingNow = true;
    deformed = false;
    contactPoint = first;

    if (meshDeformation && !meshFilters.empty()) DamageMesh(impulse);
    if (auto* vc = Vehicle(); wheelDamage && vc && !vc->wheels.empty()) DamageWheel(impulse);
    if (partDamage && !parts.empty()) DamagePart(impulse);
}

void TVX_Damage::Reload() {
    repairNow = false;
    repaired = true;
    deformingNow = false;
    deformed = false;
    deformationTime = 0;
}

void TVX_Damage::DetachAllParts() {
    for (auto& ref : parts)
        if (auto* part = ref.get()) part->DetachPartOnCommand();
}

void TVX_Damage::AttachAllPartsAgain() {
    for (auto& ref : parts)
        if (auto* part = ref.get()) part->AttachPartsAgain();
}

void TVX_Damage::Delete() { Prefs::DeleteKey(saveName + "_DamageData"); }
// Damage is never stored: every car starts undamaged in each scene.
void TVX_Damage::Save() {}
void TVX_Damage::Load() {}

Routine TVX_Damage::genrateAudio() {
    co_await wait_seconds(0);
    if (auto* sound = SoundManager::instance.get()) audioClip = sound->crash;
    AudioSource* source = nullptr;
    if (VehicleSettings::useSharedAudioSources)
        if (auto* t = transform()->Find("All Audio Sources/Damage Sound AudioSource"))
            source = t->gameObject()->GetComponent<AudioSource>();
    if (!source) {
        source = NewAudioSource(gameObject(), "Damage Sound AudioSource", 5, 50, 0.3f, audioClip, true, true,
                                false);
        if (source && !VehicleSettings::useSharedAudioSources)
            source->transform()->SetPosition(transform()->position());
    }
    if (source) source->loop = false;
    audioSource = source;
}

Vector3 TVX_Damage::NearestVertex(Transform* meshTransform, const Mesh& mesh, Vector3 worldPoint) {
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

bool TVX_Damage::DentVertex(Vector3& v, Vector3 original, Vector3 localPoint, float amount) const {
    const float distance = (localPoint - v).magnitude();
    if (!(distance <= deformationRadius)) return false;
    const float amountHere = amount - Mathf::Clamp01(distance / deformationRadius) * amount;
    const Vector3 offset = collisionDirection * amountHere * (deformationMultiplier / 10.0f);
    // The vertex is taken as a point in the car's space, as the body meshes sit under the car.
    v = carPose_.InverseTransformPoint(carPose_.TransformPoint(v) + offset);
    if (maximumDamage > 0 && (v - original).magnitude() > maximumDamage)
        v = original + (v - original).normalized() * maximumDamage;
    return true;
}

dent::MeshIndex& TVX_Damage::IndexFor(size_t i, const Mesh& mesh) {
    if (meshIndex_.size() < meshFilters.size()) meshIndex_.resize(meshFilters.size());
    dent::MeshIndex& index = meshIndex_[i];
    const auto& original = originalMeshData[i].meshVerts;
    if (!index.valid || index.mesh != &mesh || index.vertexCount != original.size()) {
        // About three cells across the dent radius.
        const float cell = deformationRadius > 0 ? deformationRadius / 3.0f : 0.25f;
        index.Build(&mesh, original, mesh.vertices(), damagedMeshData[i].meshVerts, mesh.triangles(), cell);
    }
    return index;
}

void TVX_Damage::DamageMesh(float amount) {
    if (deformationRadius <= 0) return;
    Transform* car = CarTransform();
    carPose_.Set(car->position(), car->rotation(), car->lossyScale());
    for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        MeshFilter* mf = meshFilters[i].get();
        if (!Usable(mf) || !mf->gameObject()->activeInHierarchy()) continue;
        Mesh& mesh = *mf->mesh;
        const size_t n = damagedMeshData[i].meshVerts.size();
        if (static_cast<size_t>(mesh.vertexCount()) != n || originalMeshData[i].meshVerts.size() != n)
            continue;
        Transform* meshTransform = mf->transform();

        Vector3 nearest;
        if (fullScan || n == 0) {
            nearest = NearestVertex(meshTransform, mesh, contactPoint.point);
        } else {
            // Only vertices that can lie within the radius in world space matter.
            const Vector3 s = meshTransform->lossyScale();
            const float minScale = std::min({std::abs(s.x), std::abs(s.y), std::abs(s.z)});
            const float cutoff =
                minScale > 1e-6f ? deformationRadius / minScale * 1.001f + 1e-4f : Mathf::Infinity;
            dent::MeshIndex& index = IndexFor(i, mesh);
            const int at = index.visibleGrid.Nearest(
                mesh.vertices(), meshTransform->InverseTransformPoint(contactPoint.point), cutoff);
            if (at < 0) continue;
            nearest = meshTransform->TransformPoint(mesh.vertices()[static_cast<size_t>(at)]);
        }
        if (Vector3::Distance(contactPoint.point, nearest) > deformationRadius) continue;

        collisionDirection = (car->position() - contactPoint.point).normalized();
        point = meshTransform->InverseTransformPoint(contactPoint.point);
        if (fullScan)
            DentMeshFullScan(i, mesh, point, amount);
        else
            DentMeshIndexed(i, mesh, point, amount);
    }
}

void TVX_Damage::DentMeshFullScan(size_t i, Mesh&, Vector3 localPoint, float amount) {
    auto& target = damagedMeshData[i].meshVerts;
    const auto& original = originalMeshData[i].meshVerts;
    for (size_t j = 0; j < target.size(); ++j) DentVertex(target[j], original[j], localPoint, amount);
    // The index no longer knows the targets.
    if (i < meshIndex_.size()) meshIndex_[i].valid = false;
}

void TVX_Damage::DentMeshIndexed(size_t i, Mesh& mesh, Vector3 localPoint, float amount) {
    dent::MeshIndex& index = IndexFor(i, mesh);
    auto& target = damagedMeshData[i].meshVerts;
    const auto& original = originalMeshData[i].meshVerts;
    candidates_.clear();
    // The margin keeps every vertex the exact test accepts inside the box.
    index.targetGrid.ForEachInBox(localPoint, deformationRadius * (1.0f + 1e-4f) + 1e-5f,
                                  [&](int j) { candidates_.push_back(j); });
    for (int j : candidates_) {
        const size_t u = static_cast<size_t>(j);
        if (!DentVertex(target[u], original[u], localPoint, amount)) continue;
        index.targetGrid.Move(j, target[u]);
        index.moving.Insert(j);
        index.damaged.Insert(j);
    }
}

void TVX_Damage::DamageWheel(float amount) {
    VehicleController* vc = Vehicle();
    if (!vc) return;
    Transform* car = CarTransform();
    const Vector3 contact = contactPoint.point;
    for (size_t i = 0; i < vc->wheels.size() && i < damagedWheelData.size(); ++i) {
        VehicleWheel& wheel = vc->wheels[i];
        WheelCollider* wc = wheel.wheelCollider.get();
        if (!wheel.wheelTransform.get() || !wc || !wc->enabled) continue;
        const Vector3 direction = (car->position() - contact).normalized();
        const float d = Vector3::Distance(contact, wc->ClosestPointOnBounds(contact));
        if (!(wheelDamageRadius > d)) continue;
        const float f = amount - Mathf::Clamp01(d / wheelDamageRadius) * amount;
        Vector3 to = car->InverseTransformPoint(car->TransformPoint(damagedWheelData[i].wheelPosition) +
                                                direction * f * (wheelDamageMultiplier / 50.0f));
        const Vector3 home = originalWheelData[i].wheelPosition;
        if (maximumDamage > 0 && Vector3::Distance(to, home) > maximumDamage * 0.5f) {
            to = home + (to - home).normalized() * maximumDamage;
            if (wheelDetachment && wc->enabled) DetachWheel(wheel);
        }
        damagedWheelData[i].wheelPosition = to;
    }
}

void TVX_Damage::DamagePart(float amount) {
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

void TVX_Damage::DetachWheel(VehicleWheel& wheel) {
    WheelCollider* wc = wheel.wheelCollider.get();
    if (!wheel.enabled) return;
    if (wc) wc->enabled = false;
    GameObject* model = wheel.wheelModel.get();
    if (model) {
        Transform* mt = model->transform();
        GameObject* loose = Instantiate(model, mt->position(), mt->rotation());
        if (loose) {
            loose->SetActive(true);
            loose->AddComponent<Rigidbody>();
            auto* holder = GameObject::Create("Mesh Collider");
            holder->transform()->SetParent(loose->transform(), false);
            holder->transform()->SetPosition(GetBoundsCenter(loose));
            auto* collider = holder->AddComponent<MeshCollider>();
            if (auto* biggest = GetBiggestMesh(loose)) collider->sharedMesh = biggest->mesh;
            collider->convex = true;
        }
        // The loose copy replaces it: the wheel must not show twice.
        model->SetActive(false);
    }
    auto* vc = Vehicle();
    if (vc)
        for (size_t i = 0; i < vc->wheels.size() && i < wheelTorn_.size(); ++i)
            if (&vc->wheels[i] == &wheel) wheelTorn_[i] = true;
    if (!IsAi)
        if (auto* car = ThisCar.get())
            if (auto* health = car->CarDamageControllerSC.get()) health->WheelBroken();
}

void TVX_Damage::FinishMeshWrite(Mesh& mesh) {
    if (recalculateBounds) mesh.RecalculateBounds();
}

void TVX_Damage::StepMeshFullScan(size_t i, Mesh& mesh, const std::vector<Vector3>& to, bool eased, float k,
                                  bool repair) {
    vertices = mesh.vertices();
    for (size_t j = 0; j < vertices.size(); ++j) {
        vertices[j] = dent::StepToward(vertices[j], to[j], eased, k);
        if (repair && Vector3::Distance(vertices[j], to[j]) >= minimumVertDistanceForDamagedMesh)
            repaired = false;
    }
    if (repair) damagedMeshData[i].meshVerts = vertices;
    mesh.SetVertices(vertices);
    if (recalculateNormals) mesh.RecalculateNormals();
    FinishMeshWrite(mesh);
    if (i < meshIndex_.size()) meshIndex_[i].valid = false;
}

void TVX_Damage::StepMeshIndexed(size_t i, Mesh& mesh, bool eased, float k, bool repair) {
    dent::MeshIndex& index = IndexFor(i, mesh);
    auto& visible = mesh.MutableVertices();
    auto& target = damagedMeshData[i].meshVerts;
    const auto& original = originalMeshData[i].meshVerts;
    // A repair moves every vertex still off its undamaged place; a dent only those off their target.
    moved_ = repair ? index.damaged.items() : index.moving.items();
    if (moved_.empty()) return;
    int lo = static_cast<int>(visible.size()), hi = -1;
    for (int j : moved_) {
        const size_t u = static_cast<size_t>(j);
        Vector3 c = dent::StepToward(visible[u], repair ? original[u] : target[u], eased, k);
        visible[u] = c;
        index.visibleGrid.Move(j, c);
        if (repair) {
            if (Vector3::Distance(c, original[u]) >= minimumVertDistanceForDamagedMesh) repaired = false;
            target[u] = c;
            index.targetGrid.Move(j, c);
        }
        lo = std::min(lo, j);
        hi = std::max(hi, j);
    }
    index.moving.Filter([&](int j) {
        const size_t u = static_cast<size_t>(j);
        return !dent::SameValue(visible[u], target[u]) || dent::HasNegativeZero(visible[u]);
    });
    if (repair)
        index.damaged.Filter([&](int j) {
            const size_t u = static_cast<size_t>(j);
            return !dent::SameBits(target[u], visible[u]) || !dent::SameValue(visible[u], original[u]) ||
                   dent::HasNegativeZero(visible[u]);
        });
    mesh.MarkChanged(lo, hi - lo + 1);
    if (recalculateNormals) mesh.RecalculateNormals(index.NormalsAround(moved_));
    FinishMeshWrite(mesh);
}

void TVX_Damage::Deform() {
    if (!deformingNow || deformed) return;
    deformed = true;
    const float dt = Time::deltaTime;
    deformationTime += dt;
    const bool eased = deformationMode == DeformationMode::Accurate;
    const float k = dt * 5;
    for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        MeshFilter* mf = meshFilters[i].get();
        if (!Usable(mf)) continue;
        Mesh& mesh = *mf->mesh;
        const auto& target = damagedMeshData[i].meshVerts;
        if (static_cast<size_t>(mesh.vertexCount()) != target.size() ||
            originalMeshData[i].meshVerts.size() != target.size())
            continue;
        if (fullScan)
            StepMeshFullScan(i, mesh, target, eased, k, false);
        else
            StepMeshIndexed(i, mesh, eased, k, false);
    }
    if (auto* vc = Vehicle())
        for (size_t i = 0; i < vc->wheels.size() && i < damagedWheelData.size(); ++i)
            if (auto* t = vc->wheels[i].wheelTransform.get())
                t->SetLocalPosition(
                    dent::StepToward(t->localPosition(), damagedWheelData[i].wheelPosition, eased, k));
    if (eased && deformationTime <= 1) {
        deformed = false;
    } else {
        deformingNow = false;
        deformationTime = 0;
    }
}

void TVX_Damage::Repair() {
    if (!repairNow || repaired) return;
    repaired = true;
    const bool eased = deformationMode == DeformationMode::Accurate;
    const float k = Time::deltaTime * 5;
    for (size_t i = 0; i < meshFilters.size() && i < damagedMeshData.size(); ++i) {
        MeshFilter* mf = meshFilters[i].get();
        if (!Usable(mf)) continue;
        Mesh& mesh = *mf->mesh;
        const auto& original = originalMeshData[i].meshVerts;
        if (static_cast<size_t>(mesh.vertexCount()) != original.size() ||
            damagedMeshData[i].meshVerts.size() != original.size())
            continue;
        if (fullScan)
            StepMeshFullScan(i, mesh, original, eased, k, true);
        else
            StepMeshIndexed(i, mesh, eased, k, true);
    }
    if (auto* vc = Vehicle()) {
        for (size_t i = 0; i < vc->wheels.size() && i < damagedWheelData.size(); ++i) {
            VehicleWheel& wheel = vc->wheels[i];
            Transform* t = wheel.wheelTransform.get();
            if (!t) continue;
            const Vector3 home = originalWheelData[i].wheelPosition;
            const Vector3 p = dent::StepToward(t->localPosition(), home, eased, k);
            if (Vector3::Distance(p, home) >= minimumVertDistanceForDamagedMesh) repaired = false;
            t->SetLocalPosition(p);
            damagedWheelData[i].wheelPosition = p;
            t->SetLocalRotation(Quaternion::identity());
            const bool torn = i < wheelTorn_.size() && wheelTorn_[i];
            if (auto* wc = wheel.wheelCollider.get(); wc && (!wheel.enabled || torn)) wc->enabled = true;
            if (torn) {
                if (auto* model = wheel.wheelModel.get()) model->SetActive(true);
                wheelTorn_[i] = false;
            }
        }
    }
    for (auto& ref : parts)
        if (auto* part = ref.get()) part->OnRepair();
    if (repaired) repairNow = false;
}

/*
 * Turns collisions into visible and mechanical damage on one car and undoes it on request. Start
 * records the undamaged meshes and wheel poses; OnCollisionEnter derives an amount and runs the
 * mesh, wheel and part passes, which move target data or wear parts. Deform then carries what is
 * shown toward those targets, and Repair brings it back to the recorded state. The
 * repairNow/repaired and deformingNow/deformed pairs decide which step does any work in a frame.
 */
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

}  // namespace

VehicleController* TVX_Damage::Vehicle() const {
    auto* car = ThisCar.get();
    return car ? car->controller.get() : nullptr;
}

// Falls back to this component's own transform when there is no car controller, so the passes can
// use the result without a null check.
Transform* TVX_Damage::CarTransform() {
    auto* car = ThisCar.get();
    return car ? car->transform() : transform();
}

void TVX_Damage::Start() {
    ThisCar = GetComponent<TVX_CarController>();
    Reload();

    // OnCollisionEnter turns contacts away for as long as damagedMeshData is empty, so no hit
    // counts before this capture.
    meshes_.Capture(Owned(), deformationRadius);

    originalWheelData.clear();
    if (auto* vc = Vehicle()) {
        for (auto& wheel : vc->wheels) {
            // A wheel without a transform still gets a default entry, so one index means the same
            // wheel in the vehicle's list, both pose lists and wheelTorn_.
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
    // A detached panel has left the car's hierarchy and passes the child test above, but the parts
    // list still names it.
    if (auto* part = other->GetComponent<TVX_DetachablePart>())
        for (auto& ref : parts)
            if (ref.get() == part) return;

    // The health controller gets this figure as it is; only the dents use the limited one computed
    // below.
    const float raw = collision.impulse.magnitude() / 1000.0f;
    // Each car reports to its own health controller, not to whichever car is driven.
    if (!IsAi)
        if (auto* car = ThisCar.get())
            if (auto* health = car->CarDamageControllerSC.get()) health->DamageCar(raw);

    // With a minimum of 0.5, an impulse of 400 gives 0.4 and counts as 0, 3000 gives 3, and 9000
    // is capped at 6.
    impulse = raw < minimumCollisionImpulse ? 0.0f : std::min(raw, kMaximumAmount);
    // Outside the open world every amount under 1 becomes 0.5, even 0, so the zero check further
    // down only ends hits in open-world mode.
    if (PrefsManager::GetGameMode() != PrefsManager::OpenWorld && impulse < 1) impulse = 0.5f;

    if (collision.contacts.empty()) return;
    const ContactPoint& first = collision.contacts[0];
    if (!IsAi)
        if (auto* vc = Vehicle()) vc->ContactSpark(first.point);
    // Sparks need only a contact; a hit worth 0 stops here, without sound or dents and without
    // interrupting a repair.
    if (impulse <= 0) return;

    // A source that is still playing is not restarted, so a burst of contacts gives one crash
    // sound.
    if (auto* source = audioSource.get(); source && !source->isPlaying()) {
        source->volume = 0.3f;
        source->clip = audioClip;
        source->Play();
    }

    // A new hit takes over from a running repair. Clearing repaired matters too, because Repair
    // returns at once while it is true.
    repairNow = false;
    repaired = false;
    deformingNow = true;
    deformed = false;
    // The three passes read the contact from this member, so it has to be set before they run.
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
    // Reached when sources are not shared, and also when they are but the named child or its audio
    // source is absent.
    if (!source) {
        source = NewAudioSource(gameObject(), "Damage Sound AudioSource", 5, 50, 0.3f, audioClip, true, true,
                                false);
        if (source && !VehicleSettings::useSharedAudioSources)
            source->transform()->SetPosition(transform()->position());
    }
    // Covers a shared source as well as a new one: a looping clip would keep isPlaying true and
    // block later crash sounds.
    if (source) source->loop = false;
    audioSource = source;
}

Vector3 TVX_Damage::NearestVertex(Transform* meshTransform, const Mesh& mesh, Vector3 worldPoint) {
    return dent::NearestVertex(*meshTransform, mesh, worldPoint);
}

OwnedMeshes TVX_Damage::Owned() { return {meshFilters, originalMeshData, damagedMeshData}; }

void TVX_Damage::DamageMesh(float amount) {
    if (deformationRadius <= 0) return;
    Transform* car = CarTransform();
    const DeformableMesh::Contact c(contactPoint.point, car->position(), deformationRadius, amount,
                                    deformationMultiplier, maximumDamage);
    // When Dent returns false, collisionDirection keeps the value of an earlier hit.
    if (meshes_.Dent(Owned(), *car, c, dentPass)) collisionDirection = c.direction;
}

void TVX_Damage::DamageWheel(float amount) {
    VehicleController* vc = Vehicle();
    if (!vc) return;
    Transform* car = CarTransform();
    const Vector3 contact = contactPoint.point;
    for (size_t i = 0; i < vc->wheels.size() && i < damagedWheelData.size(); ++i) {
        VehicleWheel& wheel = vc->wheels[i];
        WheelCollider* wc = wheel.wheelCollider.get();
        // Torn wheels have their collider disabled by DetachWheel, so this also leaves them out of
        // later hits.
        if (!wheel.wheelTransform.get() || !wc || !wc->enabled) continue;
        const Vector3 direction = (car->position() - contact).normalized();
        const float d = Vector3::Distance(contact, wc->ClosestPointOnBounds(contact));
        // A radius of 0 fails this test, which keeps the divisor below above zero.
        if (!(wheelDamageRadius > d)) continue;
        // The push fades linearly with distance: with amount 4 and radius 0.75, a wheel 0.25 away
        // gets 4 - 0.33 * 4, about 2.67.
        const float f = amount - Mathf::Clamp01(d / wheelDamageRadius) * amount;
        // The direction is a world vector, so the push is added in world space and the result
        // brought back to the car's local space. With f at 2.67 and a multiplier of 1, the target
        // moves about 0.053.
        Vector3 to = car->InverseTransformPoint(car->TransformPoint(damagedWheelData[i].wheelPosition) +
                                                direction * f * (wheelDamageMultiplier / 50.0f));
        const Vector3 home = originalWheelData[i].wheelPosition;
        // With maximumDamage at 0.5, a target more than 0.25 from home is placed exactly 0.5 from
        // home on the same line, and the wheel comes off if detachment is on.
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
        // With a collider the hit fades to nothing at deformationRadius. Without one there is no
        // surface to measure to, so the part takes the full amount when its position is less than
        // 1 unit away.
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
            // A moving rigid body needs a convex mesh collider; a concave one is not supported on
            // a body that is not kinematic.
            collider->convex = true;
        }
        // The loose copy replaces it: the wheel must not show twice.
        model->SetActive(false);
    }
    auto* vc = Vehicle();
    // The index is found by comparing addresses, so the argument must refer to an element of the
    // vehicle's own list, not to a copy.
    if (vc)
        for (size_t i = 0; i < vc->wheels.size() && i < wheelTorn_.size(); ++i)
            if (&vc->wheels[i] == &wheel) wheelTorn_[i] = true;
    if (!IsAi)
        if (auto* car = ThisCar.get())
            if (auto* health = car->CarDamageControllerSC.get()) health->WheelBroken();
}

void TVX_Damage::Deform() {
    if (!deformingNow || deformed) return;
    deformed = true;
    const float dt = Time::deltaTime;
    deformationTime += dt;
    const bool eased = deformationMode == DeformationMode::Accurate;
    // At 0.02 s per frame this step factor is 0.1, so eased movement follows elapsed time, not the
    // number of frames.
    const float k = dt * 5;
    const DeformableMesh::Step step{eased, k, recalculateNormals, recalculateBounds};
    meshes_.Deform(Owned(), step, dentPass);
    if (auto* vc = Vehicle())
        for (size_t i = 0; i < vc->wheels.size() && i < damagedWheelData.size(); ++i)
            if (auto* t = vc->wheels[i].wheelTransform.get())
                t->SetLocalPosition(
                    dent::StepToward(t->localPosition(), damagedWheelData[i].wheelPosition, eased, k));
    // Accurate mode clears deformed again so that the next frame takes another step, until more
    // than 1 s has been spent. Any other mode is done after this one frame.
    if (eased && deformationTime <= 1) {
        deformed = false;
    } else {
        deformingNow = false;
        deformationTime = 0;
    }
}

void TVX_Damage::Repair() {
    if (!repairNow || repaired) return;
    // Assumes success until something is still out of place: the mesh step or a single wheel too
    // far from home clears the flag, and the next frame takes another step.
    repaired = true;
    const bool eased = deformationMode == DeformationMode::Accurate;
    const float k = Time::deltaTime * 5;
    const DeformableMesh::Step step{eased, k, recalculateNormals, recalculateBounds};
    if (!meshes_.Repair(Owned(), step, minimumVertDistanceForDamagedMesh, dentPass)) repaired = false;
    if (auto* vc = Vehicle()) {
        for (size_t i = 0; i < vc->wheels.size() && i < damagedWheelData.size(); ++i) {
            VehicleWheel& wheel = vc->wheels[i];
            Transform* t = wheel.wheelTransform.get();
            if (!t) continue;
            const Vector3 home = originalWheelData[i].wheelPosition;
            const Vector3 p = dent::StepToward(t->localPosition(), home, eased, k);
            if (Vector3::Distance(p, home) >= minimumVertDistanceForDamagedMesh) repaired = false;
            t->SetLocalPosition(p);
            // The target follows the wheel home; otherwise the next hit would add its push to the
            // old dent.
            damagedWheelData[i].wheelPosition = p;
            t->SetLocalRotation(Quaternion::identity());
            const bool torn = i < wheelTorn_.size() && wheelTorn_[i];
            // The collider comes back for wheels torn off here and for those whose own enabled
            // flag is off. One that was disabled on an enabled, untorn wheel stays as it is.
            if (auto* wc = wheel.wheelCollider.get(); wc && (!wheel.enabled || torn)) wc->enabled = true;
            // DetachWheel hid the model of a torn wheel, so only those are shown again; clearing
            // the mark limits this to once per tear.
            if (torn) {
                if (auto* model = wheel.wheelModel.get()) model->SetActive(true);
                wheelTorn_[i] = false;
            }
        }
    }
    // An eased repair gets here on each of its frames, so OnRepair has to tolerate repeated calls.
    for (auto& ref : parts)
        if (auto* part = ref.get()) part->OnRepair();
    if (repaired) repairNow = false;
}

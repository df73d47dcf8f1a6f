/*
 * Turns a car's first touch into a point and a burst, then makes the target ready for reuse. The
 * burst gives each part a rigidbody and schedules the hiding; hiding runs OnDisable, which removes
 * the bodies, restores the recorded poses and clears the hit. The spawner can therefore hide the
 * object at any moment and place it again later.
 */
#include "missions/HuntingProp.h"

#include <algorithm>
#include <string>

#include "core/LayerTable.h"
#include "core/SoundManager.h"
#include "level/LevelManager.h"
#include "missions/HuntingChallengeManager.h"
#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Particles.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace {
constexpr float kPartMass = 2;
constexpr float kBlastForce = 20;
constexpr float kBlastRadius = 50;
constexpr float kShownAfterHit = 3.5f;
constexpr const char* kDeactiveAfterHit = "DeactiveAfterHit";
}  // namespace

void HuntingProp::Start() {
    RecordParts();
    thisCollider = GetComponent<Collider>();
}

void HuntingProp::RecordParts() {
    // Poses are taken once, before the first burst; taking them again later could store scattered
    // parts as the resting pose.
    if (recorded_) return;
    recorded_ = true;
    // The scene sizes the records, one per part; parts past them keep no pose.
    if (PropPartsdata.size() < PropParts.size())
        Debug::LogWarning("HuntingProp " + gameObject()->name + ": " + std::to_string(PropParts.size()) +
                          " parts but " + std::to_string(PropPartsdata.size()) +
                          " pose records; the parts past them are not put back");
    const size_t n = std::min(PropParts.size(), PropPartsdata.size());
    for (size_t i = 0; i < n; ++i)
        if (auto* part = PropParts[i].get()) {
            // Position is local but rotation is in world space; ResetParts has to write each back
            // in the same space.
            PropPartsdata[i].Position = part->transform()->localPosition();
            PropPartsdata[i].Rotation = part->transform()->rotation();
        }
}

void HuntingProp::OnTriggerEnter(Collider& other) {
    // A car is several colliders: the first of them to arrive scores, once.
    if (hit_ || !other.gameObject() || other.gameObject()->layer != Layers::PlayerCar) return;
    hit_ = true;
    if (auto* lm = LevelManager::instance.get())
        if (auto* hunt = lm->huntingChallengeManager.get()) hunt->AddScore();
    Blast();
    // The target can be hit before Start has stored its collider, hence the lookup. With the
    // collider off, the bursting target triggers nothing more.
    if (auto* c = thisCollider.get() ? thisCollider.get() : GetComponent<Collider>()) c->enabled = false;
}

void HuntingProp::OnDisable() {
    // A hit scheduled on the last spot must not hide the target at its next one.
    CancelInvoke(kDeactiveAfterHit);
    ResetParts();
}

void HuntingProp::Blast() {
    // Burst before it started: the parts' poses are taken now.
    RecordParts();
    const Vector3 centre = transform()->position();
    for (auto& r : PropParts) {
        GameObject* part = r.get();
        if (!part) continue;
        auto* rb = part->GetComponent<Rigidbody>();
        // Parts without a body get one only for the burst, so they stay still until then.
        if (!rb) rb = part->AddComponent<Rigidbody>();
        rb->mass = kPartMass;
        rb->AddExplosionForce(kBlastForce, centre, kBlastRadius);
    }
    if (auto* ps = BlastPartical.get()) ps->Play();
    if (auto* sm = SoundManager::instance.get())
        if (auto* source = sm->OtherAudiSource.get()) {
            source->clip = sm->huntingProp;
            source->Play();
        }
    // Leaves 3.5 seconds to see the burst. The hiding then leads through OnDisable to ResetParts.
    Invoke(kDeactiveAfterHit, kShownAfterHit);
}

void HuntingProp::ResetParts() {
    for (size_t i = 0; i < PropParts.size(); ++i) {
        GameObject* part = PropParts[i].get();
        auto* rb = part ? part->GetComponent<Rigidbody>() : nullptr;
        // A part without a body has not been blasted, so its pose needs no repair.
        if (!rb) continue;
        // Removed at once and not at the end of the frame, so the old body is gone before the pose
        // is written and a new burst cannot find it.
        Object::DestroyImmediate(rb);
        if (i >= PropPartsdata.size()) continue;  // said when the poses were taken
        part->transform()->SetLocalPosition(PropPartsdata[i].Position);
        part->transform()->SetRotation(PropPartsdata[i].Rotation);
    }
    if (auto* c = thisCollider.get() ? thisCollider.get() : GetComponent<Collider>()) c->enabled = true;
    // Arms the target again; from here isHit is false, so callers that need the old answer must
    // ask before hiding it.
    hit_ = false;
}

void HuntingProp::DeactiveAfterHit() { gameObject()->SetActive(false); }

bool HuntingProp::OnMessage(std::string_view name) {
    // The shared constant keeps scheduling, cancelling and this check on the same name.
    if (name == kDeactiveAfterHit) {
        DeactiveAfterHit();
        return true;
    }
    return false;
}

/*
 * Free helpers for building and measuring game objects: one attaches a configured sound source to
 * a parent, the others search a whole child tree for its visual centre or its largest mesh.
 */
#include "platform/vehicle/VehicleUtils.h"

#include "platform/Audio.h"
#include "platform/GameObject.h"
#include "platform/MeshRenderer.h"

AudioSource* NewAudioSource(GameObject* parent, std::string name, float minDistance, float maxDistance,
                            float volume, AudioClip* clip, bool loop, bool playNow,
                            bool destroyAfterFinished) {
    if (!parent) return nullptr;
    auto* go = GameObject::Create(std::move(name), parent->transform());
    go->transform()->SetLocalPosition(Vector3::zero());
    auto* source = go->AddComponent<AudioSource>();
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->volume = volume;
    source->clip = clip;
    source->loop = loop;
    // Fully positional, so the distances above take effect.
    source->spatialBlend = 1;
    if (playNow) source->Play();
    // The wait runs from this call and is zero without a clip; the returned pointer must not be
    // kept beyond it.
    if (destroyAfterFinished && !loop) Object::Destroy(go, clip ? clip->length : 0.0f);
    return source;
}

Vector3 GetBoundsCenter(GameObject* go) {
    if (!go) return Vector3::zero();
    bool any = false;
    Bounds all;
    for (auto* r : go->GetComponentsInChildren<MeshRenderer>(true)) {
        Bounds b = r->bounds();
        // The first box is copied, not merged, so the default box does not stretch the result.
        if (!any) {
            all = b;
            any = true;
        } else {
            all.Encapsulate(b);
        }
    }
    return any ? all.center : go->transform()->position();
}

MeshFilter* GetBiggestMesh(GameObject* go) {
    if (!go) return nullptr;
    MeshFilter* best = nullptr;
    // Starting below zero lets a mesh of zero size still be chosen; on a tie the first one found
    // stays.
    float bestSize = -1;
    for (auto* mf : go->GetComponentsInChildren<MeshFilter>(true)) {
        if (!mf->mesh) continue;
        float size = mf->mesh->bounds().size().sqrMagnitude();
        if (size > bestSize) {
            bestSize = size;
            best = mf;
        }
    }
    return best;
}

#include "driving/TrailPooling.h"

#include "platform/GameObject.h"
#include "platform/Resources.h"

namespace {
constexpr int kPoolSize = 15;
}  // namespace

void TrailPooling::Awake() {
    // A copied pool would otherwise share the original's effects.
    particles.clear();
    auto* effect = particleEffect.get();
    if (!effect) return;
    for (int i = 0; i < kPoolSize; ++i) {
        GameObject* copy =
            Instantiate(effect, transform()->position(), effect->transform()->rotation(), transform());
        copy->SetActive(false);
        particles.push_back(copy);
    }
}

void TrailPooling::Start() { StartCoroutine(checkParticle()); }

GameObject* TrailPooling::GetPooledObject() {
    for (auto& p : particles)
        if (auto* go = p.get(); go && !go->activeSelf()) return go;
    return nullptr;
}

Routine TrailPooling::checkParticle() {
    // The effects switch themselves off when done, which frees them for reuse.
    for (;;) {
        co_await wait_seconds(wait);
        if (auto* go = GetPooledObject()) go->SetActive(true);
    }
}

/*
 * Keeps one instance across scene loads and plays through two sources, the main one for music and
 * clicks and a second for coins. Awake must run first, since it fills in the main source.
 */
#include "core/SoundManager.h"

#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"

namespace {
const StaticReset kStatics([] { SoundManager::instance.reset(); });
}  // namespace

void SoundManager::Awake() {
    // A later load of a scene holding the manager brings a copy; the first one keeps playing.
    if (instance.get() && instance.get() != this) {
        // Returning here keeps the copy from replacing the instance or starting the menu music
        // again.
        Object::Destroy(gameObject());
        return;
    }
    instance = this;
    _audioSource = gameObject()->GetComponent<AudioSource>();
    DontDestroyOnLoad(gameObject());
    PlayAudio(menuSound);
}

void SoundManager::PlayAudio(AudioClip* clip) {
    auto* source = _audioSource.get();
    if (!source) return;
    // A null clip still replaces the old one, but nothing is started.
    source->clip = clip;
    if (clip) source->Play();
}

// Stops the source; PlayAudio starts music again.
void SoundManager::PauseAudio() {
    if (auto* source = _audioSource.get()) source->Stop();
}

void SoundManager::PlayOneShotSounds(AudioClip* clip) {
    auto* source = _audioSource.get();
    if (source && clip) source->PlayOneShot(clip);
}

void SoundManager::CoinPick() {
    auto* source = OtherAudiSource.get();
    if (source && Coin) source->PlayOneShot(Coin);
}

void SoundManager::Click() {
    if (auto* sm = instance.get()) sm->PlayOneShotSounds(sm->click);
}

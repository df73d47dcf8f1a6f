#include "platform/Audio.h"

#include "platform/Time.h"

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { playing_ = false; }

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    startedAt_ = Time::realtimeAsDouble;
    ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }
void AudioSource::Pause() { playing_ = false; }

void AudioSource::PlayOneShot(AudioClip* c, float) {
    if (c) oneShots_.push_back(c->name);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    return Time::realtimeAsDouble - startedAt_ < clip->length * (pitch > 0 ? 1.0f / pitch : 1.0f);
}

float AudioSource::time() const {
    return isPlaying() ? static_cast<float>(Time::realtimeAsDouble - startedAt_) : 0.0f;
}

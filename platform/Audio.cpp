/*
 * Tracks what each source is playing by noting when it started; whether it still plays is worked
 * out from real time when asked, so no update is needed.
 */
#include "platform/Audio.h"

#include "platform/Registry.h"
#include "platform/Time.h"

void AudioSource::Awake() {
    if (playOnAwake && clip) Play();
}

AudioSource::AudioSource() { Registry<AudioSource>::Add(this); }
AudioSource::AudioSource(const AudioSource& o)
    : Behaviour(o),
      clip(o.clip),
      volume(o.volume),
      pitch(o.pitch),
      loop(o.loop),
      mute(o.mute),
      playOnAwake(o.playOnAwake),
      minDistance(o.minDistance),
      maxDistance(o.maxDistance),
      spatialBlend(o.spatialBlend),
      playing_(o.playing_),
      startedAt_(o.startedAt_),
      oneShots_(o.oneShots_),
      playCount_(o.playCount_) {
    // A copy must register itself; it also takes over the play state and start time.
    Registry<AudioSource>::Add(this);
}
AudioSource::~AudioSource() { Registry<AudioSource>::Remove(this); }

void AudioSource::OnDisable() { playing_ = false; }

void AudioSource::Play() {
    if (!clip) return;
    playing_ = true;
    startedAt_ = Time::realtimeAsDouble;
    ++playCount_;
}

void AudioSource::Stop() { playing_ = false; }
// Keeps no position, so a later Play starts from the beginning.
void AudioSource::Pause() { playing_ = false; }

void AudioSource::PlayOneShot(AudioClip* c, float) {
    if (c) oneShots_.push_back(c->name);
}

bool AudioSource::isPlaying() const {
    if (!playing_ || !clip) return false;
    if (loop) return true;
    // Pitch shortens the playing time: a 3-second clip at pitch 2 lasts 1.5 seconds. Zero or
    // negative pitch counts as 1.
    return Time::realtimeAsDouble - startedAt_ < clip->length * (pitch > 0 ? 1.0f / pitch : 1.0f);
}

float AudioSource::time() const {
    return isPlaying() ? static_cast<float>(Time::realtimeAsDouble - startedAt_) : 0.0f;
}

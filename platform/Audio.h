#pragma once
// Audio as state: sources with their clip and play state, and the master
// volume. The desktop front end turns it into sound.
#include <string>
#include <vector>

#include "platform/Assets.h"
#include "platform/Component.h"

struct AudioListener {
    static inline float volume = 1;
};

// Every live source is in Registry<AudioSource>, on or off.
class AudioSource : public Behaviour {
public:
    AudioSource();
    AudioSource(const AudioSource& o);
    ~AudioSource() override;

    AudioClip* clip = nullptr;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool mute = false;
    bool playOnAwake = false;
    float minDistance = 1;
    float maxDistance = 500;
    float spatialBlend = 0;

    void Play();
    void Stop();
    void Pause();
    void PlayOneShot(AudioClip* oneShot, float volumeScale = 1);
    // Playing until a non-looping clip's length of real time has passed.
    bool isPlaying() const;
    float time() const;

    // One-shots played so far (clip names), for tests and the front end.
    const std::vector<std::string>& oneShots() const { return oneShots_; }
    int playCount() const { return playCount_; }

    void Awake() override;
    void OnDisable() override;

private:
    bool playing_ = false;
    double startedAt_ = 0;
    std::vector<std::string> oneShots_;
    int playCount_ = 0;
};

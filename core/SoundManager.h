#pragma once
// The one persistent audio player: menu and gameplay music, UI clicks and the
// clip library other components take their sounds from.
#include "platform/Component.h"

class AudioSource;
struct AudioClip;

class SoundManager : public Behaviour {
public:
    static inline Ref<SoundManager> instance;

    // Taken from this object when it is created.
    Ref<AudioSource> _audioSource;
    // A second source so effects can overlap the main one.
    Ref<AudioSource> OtherAudiSource;

    AudioClip* BgSound = nullptr;
    AudioClip* menuSound = nullptr;
    AudioClip* click = nullptr;
    AudioClip* levelComplete = nullptr;
    AudioClip* levelFail = nullptr;
    AudioClip* explosion = nullptr;
    AudioClip* crash = nullptr;
    AudioClip* Nos = nullptr;
    AudioClip* Coin = nullptr;
    AudioClip* huntingProp = nullptr;
    AudioClip* coinSound = nullptr;

    void Awake() override;

    // Replaces the music on the main source.
    void PlayAudio(AudioClip* clip);
    void PauseAudio();
    // Once over the music.
    void PlayOneShotSounds(AudioClip* clip);
    void CoinPick();

    // The UI click: `click` once on the main source; nothing without a manager.
    static void Click();
};

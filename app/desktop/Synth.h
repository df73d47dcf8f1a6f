#pragma once
// The mixer behind AudioOut: the main thread submits a snapshot of what is
// playing, the audio thread renders it. Clips with no sample file are made up
// from their name (engine hum, crash, click, coin, explosion, a beep).
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class SoundKind { Engine, Crash, Click, Coin, Explosion, Beep };

// What a clip sounds like when it has no sample file, from words in its name.
SoundKind KindOfClip(std::string_view clipName);

// One sound in a snapshot.
struct Voice {
    // Stable while the same play goes on; a new id starts the sound again.
    uint64_t id = 0;
    std::string clip;
    SoundKind kind = SoundKind::Beep;
    // Mono samples at Synth::kSampleRate; null: synthesised from `kind`.
    std::shared_ptr<const std::vector<float>> samples;
    float volume = 1;
    float pitch = 1;
    float pan = 0;  // -1 left .. 1 right
    bool loop = false;
    // Seconds one pass lasts (a loop's period); 0: the kind's own length.
    float length = 0;
};

struct AudioSnapshot {
    float masterVolume = 1;
    // Sources playing now; a voice missing from the next snapshot fades out.
    std::vector<Voice> playing;
    // Sounds started since the last snapshot; each plays once to its end.
    std::vector<Voice> oneShots;
};

class Synth {
public:
    static constexpr int kSampleRate = 48000;

    Synth();
    ~Synth();
    Synth(const Synth&) = delete;
    Synth& operator=(const Synth&) = delete;

    // Main thread: the latest state, taken up by the next Mix.
    void Submit(AudioSnapshot snapshot);
    // Audio thread: `frames` stereo frames, interleaved, into `out`.
    void Mix(float* out, int frames);
    // Sounds still sounding (playing or fading), as of the last Mix.
    int activeVoices() const;

    // The length in seconds of a made-up sound of that kind (the engine hums on).
    static float LengthOf(SoundKind kind);

private:
    struct Playing;
    void TakeSnapshot();

    mutable std::mutex mutex_;
    bool pending_ = false;
    AudioSnapshot next_;
    float master_ = 1;
    std::vector<std::unique_ptr<Playing>> voices_;
    int active_ = 0;
};

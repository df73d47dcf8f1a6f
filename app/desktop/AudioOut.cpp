/*
 * Nothing is read from the game until Open has succeeded, because Update returns early without a
 * device. The mixer and the scene reader share one State, whose address goes to SDL, so the device
 * thread mixes from the same synth that the main thread submits snapshots to.
 */
#include "app/desktop/AudioOut.h"

#include <SDL.h>

#include <string>

#include "app/desktop/AudioScene.h"
#include "app/desktop/Synth.h"
#include "platform/Log.h"

struct AudioOut::State {
    Synth synth;
    AudioScene scene;
    SDL_AudioDeviceID device = 0;
    bool subsystem = false;

    static void Callback(void* user, Uint8* stream, int bytes) {
        auto* self = static_cast<State*>(user);
        // SDL counts bytes and the mixer takes stereo frames of two floats, so 8192 bytes ask for
        // 1024 frames.
        self->synth.Mix(reinterpret_cast<float*>(stream), bytes / static_cast<int>(2 * sizeof(float)));
    }
};

AudioOut::AudioOut() : state_(std::make_unique<State>()) {}
AudioOut::~AudioOut() { Close(); }

bool AudioOut::Open() {
    State& s = *state_;
    if (s.device) return true;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
        return false;
    }
    s.subsystem = true;
    SDL_AudioSpec want{};
    want.freq = Synth::kSampleRate;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &State::Callback;
    want.userdata = &s;
    // No changes allowed: SDL converts to whatever the device takes.
    s.device = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
    if (!s.device) {
        Debug::LogWarning(std::string("no sound: ") + SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        s.subsystem = false;
        return false;
    }
    // What was asked before the sound came on is not played all at once now.
    s.scene.MarkAllHeard();
    SDL_PauseAudioDevice(s.device, 0);
    return true;
}

void AudioOut::Close() {
    State& s = *state_;
    // The device closes first, which ends the callbacks into State, and then the subsystem goes.
    // Clearing both fields makes a second call harmless, such as the destructor's after an
    // explicit Close.
    if (s.device) SDL_CloseAudioDevice(s.device);
    s.device = 0;
    if (s.subsystem) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    s.subsystem = false;
}

void AudioOut::Update() {
    State& s = *state_;
    if (!s.device) return;
    s.synth.Submit(s.scene.Take());
}

#pragma once
// Plays the game's audio state through an SDL audio device. Each frame the
// main thread hands the mixer a snapshot; the device thread renders it.
#include <memory>

class AudioOut {
public:
    AudioOut();
    ~AudioOut();
    AudioOut(const AudioOut&) = delete;
    AudioOut& operator=(const AudioOut&) = delete;

    bool Open();  // false (and one log line) when there is no device: the game runs silent
    void Close();
    void Update();  // once per frame, on the main thread

private:
    struct State;
    std::unique_ptr<State> state_;
};

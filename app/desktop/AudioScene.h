#pragma once
// Reads the game's audio state (playing sources, one-shots, car engines, the
// listener's volume) into a snapshot for the mixer. Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/desktop/Synth.h"

class AudioScene {
public:
    AudioSnapshot Take();
    // One-shots played so far count as heard (when sound starts mid-game).
    void MarkAllHeard();
    // Samples of content/sounds/<clip>.wav at the mixer's rate, or null.
    std::shared_ptr<const std::vector<float>> SamplesOf(const std::string& clip);

    // Car engines heard at once: the nearest ones.
    static constexpr size_t kMaxEngines = 3;

private:
    std::map<int, size_t> heardOneShots_;
    std::map<std::string, std::shared_ptr<const std::vector<float>>> samples_;
    uint64_t nextOneShotId_ = 1;
};

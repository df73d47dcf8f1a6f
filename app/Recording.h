#pragma once
// --record FILE and --replay FILE. A recording holds what a run took from
// outside the game, frame by frame: the frame's time step, the input state the
// window or the script left for it (keys, pointer, touches, axes), the on-screen
// pedals as they stood (whoever pressed them: a key, the gamepad, a script, the
// autodriver), and the discrete things the window or a script did (a button
// clicked, a pointer pressed on a widget, a slider dragged, a rewarded video
// paid, the network changed). Its first line holds the seed, what was asked
// for (mode, level, car, scene, autodriver) and the data the run started from
// (the save, the data dir's settings and remote-config document), so a replay
// plays the same game headless in a directory of its own.
//
// One JSON object a line; see docs/ARCHITECTURE.md for the fields.
#include <cstdint>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/Input.h"

class GameObject;
struct Options;

// What the window and the script call when they hand the game something that
// is not input state. Nothing happens unless a recording is being made.
namespace Recording {
void Click(const GameObject& button);
void Pointer(const GameObject& target, bool down);
void SliderValue(const GameObject& slider, float value);
void ToggleValue(const GameObject& toggle, bool on);
void Scroll(const GameObject& scrollRect, float contentY, float normalized);
void Reward();
void Network(std::string_view value);
void AdClick();
void AdSkip();
void AppState(bool foreground);
}  // namespace Recording

// One discrete input of a frame.
struct RecordedEvent {
    enum class Kind { Click, Pointer, Slider, Toggle, Scroll, Reward, Network, AdClick, AdSkip, App } kind;
    std::string path;  // the object's path from its scene root, names joined by '/'
    float value = 0, value2 = 0;
    bool on = false;
    std::string text;  // the network's new state
};

class Recorder {
public:
    // Opens FILE and writes the first line. Null with the reason when it cannot.
    static std::unique_ptr<Recorder> Open(const std::string& path, const Options& options,
                                          const std::string& dataDir, std::string& error);
    ~Recorder();
    static Recorder* active();

    // Right before the engine's frame: the input state and the pedals as it
    // will take them up, and what happened since the last frame.
    void BeforeEngine(float dt);
    // After the window has drawn and taken its clicks: writes the frame's line.
    void AfterFrame();
    // Flushes and closes; false with the reason when a write failed.
    bool Close(std::string& error);

    void Add(RecordedEvent e) { pending_.push_back(std::move(e)); }

private:
    Recorder() = default;
    std::string path_;
    std::ofstream out_;
    long long frame_ = 0;
    std::string line_;  // the frame's line being built
    std::vector<RecordedEvent> pending_;
    std::optional<InputLive> lastInput_;
    std::optional<std::vector<float>> lastPedals_;
    int lastScreenW_ = -1, lastScreenH_ = -1;
    bool closed_ = false;
};

class Replay {
public:
    // Reads and checks a whole recording; null with "line N: reason" when it is not one.
    static std::unique_ptr<Replay> Load(const std::string& path, std::string& error);
    static std::unique_ptr<Replay> Parse(const std::string& text, std::string& error);

    // What the recorded run was asked for, put into `o` (mode, level, car,
    // scene, seed, autodriver), headless.
    void ApplyTo(Options& o) const;
    // Writes the recorded save, settings and remote-config document into the
    // empty directory `dir`.
    bool PrepareDataDir(const std::string& dir, std::string& error) const;

    size_t frames() const;
    // Before the engine's frame `i`: input state, pedals, screen and the
    // events that came before it; returns the frame's time step.
    float BeforeEngine(size_t i);
    // After it: the events the window took after drawing.
    void AfterEngine(size_t i);

    ~Replay();
    struct Header;
    struct Frame;

private:
    Replay();
    static void Apply(const RecordedEvent& e, size_t frame);
    std::unique_ptr<Header> header_;
    std::vector<Frame> frames_;
    InputLive input_;
};

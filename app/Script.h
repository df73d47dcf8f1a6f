#pragma once
// Timed script lines: {"at": 2.5, "click": "PauseGame"}, {"at": 9, "reward": true},
// {"at": 12, "key": "Escape"}, {"at": 3, "input": {"gas": 1, "steer": -0.4}},
// {"at": 4, "pointer": "press", "x": 1300, "y": 300} (canvas coordinates),
// {"at": 30, "network": "none"}, {"at": 7, "screenshot": "menu.png"}. `at` is real
// time since start.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/Input.h"
#include "platform/Time.h"

struct ScriptLine {
    enum class Kind { Click, Key, Reward, Input, Pointer, Network, Screenshot } kind = Kind::Click;
    double at = 0;
    std::string name;  // button name for Click, file for Screenshot
    KeyCode key = KeyCode::None;
    int lineNumber = 0;
    // Input: held until the next input line (missing values are 0).
    float gas = 0, brake = 0, steer = 0, handbrake = 0, boost = 0;
    // Pointer: the left mouse button goes down or up, or the pointer moves, at
    // a point of the 1920x1080 reference canvas (top-left origin).
    enum class Pointer { Press, Move, Release } pointer = Pointer::Press;
    float x = 0, y = 0;
    bool hasPoint = false;
    // Network: what the device reports from now on.
    Application::Reachability reachability = Application::Reachability::ViaLocalAreaNetwork;
};

// Reads a script file; on a bad line returns false with a one-line reason.
bool LoadScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error);
bool ParseScript(const std::string& text, std::vector<ScriptLine>& lines, std::string& error);

// Plays script lines as real time passes; call once before every frame.
class ScriptPlayer {
public:
    explicit ScriptPlayer(std::vector<ScriptLine> lines);
    void BeforeFrame(double realTime);
    bool finished() const { return next_ >= lines_.size() && keysToRelease_.empty(); }
    // Saves the frame drawn next as a PNG; false without a window.
    std::function<bool(const std::string& path)> takeScreenshot;

private:
    void Apply(const ScriptLine& line);
    // Presses the on-screen pedals for the held input line; again every frame,
    // so pedals of a scene loaded meanwhile get it too.
    // Returns the names of the pedals the scenes have none of, shown or hidden.
    std::string HoldInput();
    std::vector<ScriptLine> lines_;
    std::optional<ScriptLine> heldInput_;
    // Missing pedals are reported once, when they are still missing a moment
    // after the scene being loaded (if any) is in: the level builds its car
    // and its controls in the frames after the load.
    bool warnMissingPedals_ = false;
    double missingSince_ = -1;
    size_t next_ = 0;
    std::vector<KeyCode> keysToRelease_;
    // A pointer move turns the mouse axes for exactly one frame.
    bool axesToClear_ = false;
};

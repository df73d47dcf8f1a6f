#pragma once
// Timed script lines: {"at": 2.5, "click": "PauseGame"}, {"at": 9, "reward": true},
// {"at": 12, "key": "Escape"}. `at` is real time since start.
#include <string>
#include <vector>

#include "platform/Input.h"

struct ScriptLine {
    enum class Kind { Click, Key, Reward } kind = Kind::Click;
    double at = 0;
    std::string name;  // button name for Click
    KeyCode key = KeyCode::None;
    int lineNumber = 0;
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

private:
    void Apply(const ScriptLine& line);
    std::vector<ScriptLine> lines_;
    size_t next_ = 0;
    std::vector<KeyCode> keysToRelease_;
};

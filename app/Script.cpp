/*
 * Turns a text of timed JSON lines into game input. Loading checks the file and then every line
 * before anything is played, so a bad script stops with a line number instead of failing midway.
 * The parsed lines are sorted by time, and the player relies on that: before each frame it walks
 * forward from its last position and applies what has come due. One-shot input such as keys and
 * mouse axes is undone on the next call, while the latest pedal input is kept and pressed again
 * every frame. An advert covering the screen takes clicks, keys and pointer presses before the
 * game sees them.
 */
#include "app/Script.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/Data.h"
#include "app/PedalInput.h"
#include "app/Recording.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/ScreenCover.h"
#include "platform/UI.h"
#include "platform/services/AdNetworks.h"
#include "platform/vehicle/PedalButton.h"

namespace {
// 16 << 20 is 16777216 bytes; the error messages shift it back by 20 to print 16.
constexpr long long kMaxScriptBytes = 16ll << 20;
// Real seconds the pedals may be missing after a scene is in before it is worth a warning.
constexpr double kPedalGraceSeconds = 0.5;
}  // namespace

// Lines are appended to `lines`. A parse error arrives as "line N: reason" and leaves with the
// script's path in front.
bool LoadScript(const std::string& path, std::vector<ScriptLine>& lines, std::string& error) {
    // Only a plain file of a sane size: a device reads forever, a pipe may never answer.
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        error = "cannot read script " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!S_ISREG(st.st_mode)) {
        error = "script " + path + " is not a regular file";
        return false;
    }
    // A file of exactly the limit passes, here and in the check after reading.
    if (st.st_size > kMaxScriptBytes) {
        error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read script " + path;
        return false;
    }
    // Read no further than the limit, should the file grow meanwhile.
    std::string text;
    char chunk[1 << 16];
    // The loop may run up to one 64 KB chunk past the limit, which is how the check below can tell
    // a file that is too large from one that just fits. The last, short read sets the stream's
    // fail state, but gcount() still gives its bytes, so they are appended before the loop ends.
    while (in && text.size() <= static_cast<size_t>(kMaxScriptBytes)) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, static_cast<size_t>(in.gcount()));
    }
    if (text.size() > static_cast<size_t>(kMaxScriptBytes)) {
        error = "script " + path + " is larger than " + std::to_string(kMaxScriptBytes >> 20) + " MB";
        return false;
    }
    if (!ParseScript(text, lines, error)) {
        error = "script " + path + ": " + error;
        return false;
    }
    return true;
}

// Stops at the first bad line; the lines before it are by then already in `lines`, unsorted, so a
// caller must not play them after a false.
bool ParseScript(const std::string& text, std::vector<ScriptLine>& lines, std::string& error) {
    std::istringstream in(text);
    std::string raw;
    int number = 0;
    while (std::getline(in, raw)) {
        ++number;
        // Blank lines are skipped but counted, so N in a message matches the line an editor shows.
        // '\r' counts as blank for files with Windows line ends.
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string where = "line " + std::to_string(number) + ": ";
        // With exceptions turned off, malformed text comes back as a discarded value, which the
        // next check turns into a normal error.
        nlohmann::json j = nlohmann::json::parse(raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = where + "not a JSON object";
            return false;
        }
        // contains() has to come first: operator[] on a missing key would insert a null into the
        // object.
        if (!j.contains("at") || !j["at"].is_number() || j["at"].get<double>() < 0) {
            error = where + "needs \"at\", a number of seconds from 0 on";
            return false;
        }
        ScriptLine line;
        line.at = j["at"].get<double>();
        line.lineNumber = number;
        // The first key found in this chain decides the kind. A line with both "click" and "key"
        // is a click, and its "key" is not looked at.
        if (j.contains("click")) {
            if (!j["click"].is_string() || j["click"].get<std::string>().empty()) {
                error = where + "\"click\" needs a button name";
                return false;
            }
            line.kind = ScriptLine::Kind::Click;
            line.name = j["click"].get<std::string>();
        } else if (j.contains("key")) {
            if (!j["key"].is_string()) {
                error = where + "\"key\" needs a key name such as \"Escape\"";
                return false;
            }
            line.kind = ScriptLine::Kind::Key;
            line.name = j["key"].get<std::string>();
            line.key = Input::KeyFromName(line.name);
            if (line.key == KeyCode::None) {
                error = where + "unknown key \"" + line.name + "\"";
                return false;
            }
        } else if (j.contains("reward")) {
            // Only the JSON literal true passes; 1 or "true" is refused.
            if (j["reward"] != true) {
                error = where + "\"reward\" must be true";
                return false;
            }
            line.kind = ScriptLine::Kind::Reward;
        } else if (j.contains("input")) {
            const auto& in = j["input"];
            if (!in.is_object()) {
                error = where + "\"input\" needs an object such as {\"gas\": 1, \"steer\": -0.4}";
                return false;
            }
            line.kind = ScriptLine::Kind::Input;
            for (auto& [key, value] : in.items()) {
                // Points at the member the name stands for, so one range check and one assignment
                // serve all five. A misspelt name is an error rather than a pedal that silently
                // stays at 0.
                float* field = key == "gas"         ? &line.gas
                               : key == "brake"     ? &line.brake
                               : key == "steer"     ? &line.steer
                               : key == "handbrake" ? &line.handbrake
                               : key == "boost"     ? &line.boost
                                                    : nullptr;
                if (!field) {
                    error = where + "unknown input \"" + key + "\" (gas, brake, steer, handbrake, boost)";
                    return false;
                }
                const double lo = key == "steer" ? -1 : 0;
                // The range is checked as a double, before narrowing: 1.00000001 is refused
                // although it would round to 1 as a float.
                if (!value.is_number() || !(value.get<double>() >= lo && value.get<double>() <= 1)) {
                    error = where + "input \"" + key + "\" must be a number from " + (lo < 0 ? "-1" : "0") +
                            " to 1";
                    return false;
                }
                *field = value.get<float>();
            }
        } else if (j.contains("network")) {
            const std::string value = j["network"].is_string() ? j["network"].get<std::string>() : "";
            if (value == "none")
                line.reachability = Application::Reachability::NotReachable;
            else if (value == "local")
                line.reachability = Application::Reachability::ViaLocalAreaNetwork;
            else if (value == "carrier")
                line.reachability = Application::Reachability::ViaCarrierDataNetwork;
            else {
                error = where + "\"network\" must be \"none\", \"local\" or \"carrier\"";
                return false;
            }
            line.kind = ScriptLine::Kind::Network;
            // The word is kept beside the enum value because Apply logs and records it.
            line.name = value;
        } else if (j.contains("pointer")) {
            const auto& action = j["pointer"];
            const std::string a = action.is_string() ? action.get<std::string>() : "";
            if (a != "press" && a != "move" && a != "release") {
                error = where + "\"pointer\" must be press, move or release";
                return false;
            }
            line.kind = ScriptLine::Kind::Pointer;
            line.pointer = a == "press"  ? ScriptLine::Pointer::Press
                           : a == "move" ? ScriptLine::Pointer::Move
                                         : ScriptLine::Pointer::Release;
            const bool hasX = j.contains("x"), hasY = j.contains("y");
            // A point is both coordinates or neither. Only a release may go without one; it then
            // happens wherever the pointer is.
            if (hasX != hasY || (!hasX && line.pointer != ScriptLine::Pointer::Release)) {
                error = where + "a pointer " + a + " needs \"x\" and \"y\" on the 1920x1080 canvas";
                return false;
            }
            if (hasX) {
                for (const char* axis : {"x", "y"}) {
                    const double limit = axis[0] == 'x' ? 1920 : 1080;
                    if (!j[axis].is_number() ||
                        !(j[axis].get<double>() >= 0 && j[axis].get<double>() <= limit)) {
                        error = where + "pointer \"" + axis + "\" must be a number from 0 to " +
                                (axis[0] == 'x' ? "1920" : "1080");
                        return false;
                    }
                }
                line.x = j["x"].get<float>();
                line.y = j["y"].get<float>();
                line.hasPoint = true;
            }
        } else if (j.contains("screenshot")) {
            if (!j["screenshot"].is_string() || j["screenshot"].get<std::string>().empty()) {
                error = where + "\"screenshot\" needs a file name such as \"menu.png\"";
                return false;
            }
            line.kind = ScriptLine::Kind::Screenshot;
            line.name = j["screenshot"].get<std::string>();
        } else {
            error = where +
                    "needs one of \"click\", \"key\", \"reward\", \"input\", \"pointer\", \"network\" or "
                    "\"screenshot\"";
            return false;
        }
        lines.push_back(std::move(line));
    }
    // The sort is stable so that lines with the same "at" keep their order in the file: a move and
    // a press both at 2 move first, then press.
    std::stable_sort(lines.begin(), lines.end(),
                     [](const ScriptLine& a, const ScriptLine& b) { return a.at < b.at; });
    return true;
}

// `lines` must be sorted by `at`: BeforeFrame stops at the first line not yet due, so an earlier
// time behind it would wait.
ScriptPlayer::ScriptPlayer(std::vector<ScriptLine> lines) : lines_(std::move(lines)) {}

// The order matters. Last frame's keys and axes are undone before new lines apply; the other way
// round, a key would go up again before the engine saw it down. Pedals come last, so an input line
// acts in the very frame it falls due.
void ScriptPlayer::BeforeFrame(double realTime) {
    // A scripted key is held for exactly one frame.
    for (KeyCode k : keysToRelease_) Input::SetKey(k, false);
    keysToRelease_.clear();
    if (axesToClear_) {
        Input::SetAxis("Mouse X", 0);
        Input::SetAxis("Mouse Y", 0);
        axesToClear_ = false;
    }
    while (next_ < lines_.size() && lines_[next_].at <= realTime + 1e-9) Apply(lines_[next_++]);
    // Until the first input line the pedals are left alone.
    if (!heldInput_) return;
    const std::string missing = HoldInput();
    // A pending load also resets the clock, so the grace time starts only once the scene is in.
    if (missing.empty() || SceneManager::loadPending()) {
        missingSince_ = -1;
        return;
    }
    // -1 means the clock is not running. With pedals missing from 3.0 on, the warning comes at the
    // first frame from 3.5 on. A new input line does not restart the clock, so if they are still
    // missing at 10.0 it warns at once.
    if (missingSince_ < 0) missingSince_ = realTime;
    if (warnMissingPedals_ && realTime - missingSince_ + 1e-9 >= kPedalGraceSeconds) {
        warnMissingPedals_ = false;
        Debug::LogWarning("script line " + std::to_string(heldInput_->lineNumber) +
                          ": no active pedal buttons named " + missing);
    }
}

namespace {
// "%g" drops trailing zeros and float noise: -0.4f prints as -0.4, where std::to_string would give
// -0.400000.
std::string Figure(float f) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%g", static_cast<double>(f));
    return buf;
}

}  // namespace

// Needs heldInput_ to be set, which BeforeFrame checks. The braces fill DriveInput by position, so
// the values must follow the order of its members.
std::string ScriptPlayer::HoldInput() {
    const ScriptLine& line = *heldInput_;
    DriveInput in{line.gas, line.brake, line.steer, line.handbrake, line.boost};
    const auto values = in.PedalValues();
    std::string missing;
    // The index serves both as the Pedal and as the place in `values`, so the two orders have to
    // agree.
    for (int i = 0; i < kPedalCount; ++i) {
        const auto p = static_cast<Pedal>(i);
        // One hidden for now (the controls of a level's intro) is pressed once it shows.
        if (!PressPedal(p, values[static_cast<size_t>(i)]) && !PedalBuilt(PedalName(p)))
            missing += missing.empty() ? PedalName(p) : std::string(", ") + PedalName(p);
    }
    return missing;
}

void ScriptPlayer::Apply(const ScriptLine& line) {
    // A full-screen advert takes presses and keys as the window would give them to it.
    const bool press = line.kind == ScriptLine::Kind::Pointer && line.pointer == ScriptLine::Pointer::Press;
    // Other kinds, and pointer moves and releases, go on to the switch even while an advert is up.
    if (ScreenCover::Up() &&
        (line.kind == ScriptLine::Kind::Click || line.kind == ScriptLine::Kind::Key || press)) {
        const bool click = line.kind == ScriptLine::Kind::Click;
        // When SkipShowing() returns false, a click on this name counts as a click on the advert,
        // like any other.
        if (click && line.name == AdSimulation::kSkipButton && AdSimulation::SkipShowing()) {
            Recording::AdSkip();
            Debug::Log("script: click " + line.name + " closes the advert");
            return;
        }
        // A key gets no further than the log line: it is neither passed to the advert nor set in
        // Input.
        if (click || press) {
            AdSimulation::ClickShowing();
            Recording::AdClick();
        }
        Debug::Log(std::string("script: ") +
                   (click   ? "click " + line.name
                    : press ? "pointer press"
                            : "key " + line.name) +
                   " lands on the advert on screen");
        return;
    }
    switch (line.kind) {
        case ScriptLine::Kind::Network:
            Debug::Log("script: network " + line.name);
            Application::internetReachability = line.reachability;
            Recording::Network(line.name);
            break;
        case ScriptLine::Kind::Click:
            if (Button* b = FindButton(line.name)) {
                Debug::Log("script: click " + line.name);
                // Recorded before Press(), which runs the button's own action and may change the
                // scene the button's path is read from.
                Recording::Click(*b->gameObject());
                b->Press();
            } else {
                Debug::LogWarning("script line " + std::to_string(line.lineNumber) +
                                  ": no active button named " + line.name);
            }
            break;
        case ScriptLine::Kind::Key:
            Debug::Log("script: key " + line.name);
            // Keys, pointer and pedals need no Recording call: the session runs the script before
            // Recorder::BeforeEngine, which takes up that state itself.
            Input::SetKey(line.key, true);
            keysToRelease_.push_back(line.key);
            break;
        case ScriptLine::Kind::Input:
            Debug::Log("script: input gas " + Figure(line.gas) + " brake " + Figure(line.brake) + " steer " +
                       Figure(line.steer) + " handbrake " + Figure(line.handbrake) + " boost " +
                       Figure(line.boost));
            // Replaces the held line whole, with no merging: {"gas": 1} followed by {"steer":
            // -0.4} steers with gas back at 0.
            heldInput_ = line;
            warnMissingPedals_ = true;
            break;
        case ScriptLine::Kind::Pointer: {
            const char* what = line.pointer == ScriptLine::Pointer::Press  ? "press"
                               : line.pointer == ScriptLine::Pointer::Move ? "move"
                                                                           : "release";
            Debug::Log(std::string("script: pointer ") + what +
                       (line.hasPoint ? " " + Figure(line.x) + " " + Figure(line.y) : std::string()));
            if (line.hasPoint) {
                const Vector2 to = ScreenPointFromCanvas({line.x, line.y});
                // Read before the position is set, or the difference would be 0. A move from x 100
                // to 130 screen pixels gives "Mouse X" 3. A press or release that jumps to a new
                // point leaves the axes alone.
                const Vector2 from = Input::mousePosition();
                Input::SetMousePosition(to);
                if (line.pointer == ScriptLine::Pointer::Move) {
                    // The mouse axes turn as the window's do: 1 for 10 pixels.
                    Input::SetAxis("Mouse X", 0.1f * (to.x - from.x));
                    Input::SetAxis("Mouse Y", 0.1f * (to.y - from.y));
                    axesToClear_ = true;
                }
            }
            // The button changes after the position, so a press lands on the line's own point.
            if (line.pointer == ScriptLine::Pointer::Press) Input::SetMouseButton(0, true);
            if (line.pointer == ScriptLine::Pointer::Release) Input::SetMouseButton(0, false);
            break;
        }
        case ScriptLine::Kind::Screenshot:
            // Without a window the function is empty, and calling it would throw, hence the test
            // first.
            if (takeScreenshot && takeScreenshot(line.name))
                Debug::Log("script: screenshot " + line.name);
            else
                Debug::LogWarning("script line " + std::to_string(line.lineNumber) +
                                  ": a screenshot needs a window");
            break;
        case ScriptLine::Kind::Reward:
            // The log line is built before RewardedAdWatched() runs, so it shows the placement as
            // it stood when the reward came.
            Debug::Log(Data::AdType
                           ? "script: rewarded video pays (placement " + std::to_string(Data::AdType) + ")"
                           : std::string("script: rewarded video pays (no request pending: nothing)"));
            Recording::Reward();
            Data::RewardedAdWatched();
            break;
    }
}

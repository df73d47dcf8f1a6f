/*
 * Writes a run to a file of JSON lines and plays such a file back. Open writes a header with the
 * options, save and settings; after that each frame has BeforeEngine collect the changed input and
 * AfterFrame write the line. Events reported through the Recording functions wait in the active
 * Recorder until one of those two takes them, as "pre" or "post". Replay::Parse checks the whole
 * text before anything is applied; then ApplyTo and PrepareDataDir set up the run, and
 * BeforeEngine and AfterEngine repeat each frame. The writing and reading halves share key names
 * and must change together.
 */
#include "app/Recording.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "ads/Data.h"
#include "app/Options.h"
#include "app/PedalInput.h"
#include "platform/Engine.h"
#include "platform/GameObject.h"
#include "platform/Log.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Settings.h"
#include "platform/store/KeyValueStore.h"
#include "platform/store/SqliteStore.h"
#include "platform/vehicle/PedalButton.h"

using nlohmann::json;

namespace {
// Written in the header and compared by Parse, which refuses a recording with any other number.
constexpr int kFormat = 1;
// Not owned: Open sets it, and Close or the destructor clears it. At most one recorder receives
// events.
Recorder* gActive = nullptr;

// Climbs from the object to its root, putting each parent's name in front, so Play under Menu
// under Canvas gives "Canvas/Menu/Play".
std::string PathOf(const GameObject& go) {
    std::string path = go.name;
    for (Transform* t = go.transform()->parent(); t; t = t->parent())
        path = t->gameObject()->name + "/" + path;
    return path;
}

// The first active object at `path` that `accept` takes, active scene first.
template <class Accept>
GameObject* FindAtPath(const std::string& path, Accept&& accept) {
    const size_t slash = path.rfind('/');
    const std::string_view last =
        slash == std::string::npos ? std::string_view(path) : std::string_view(path).substr(slash + 1);
    for (GameObject* go : AllGameObjects(false))
        if (go->name == last && !go->destroyPending() && PathOf(*go) == path && accept(*go)) return go;
    return nullptr;
}

void SendPointer(GameObject& go, bool down) {
    for (const auto& c : go.components())
        if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) {
            if (down)
                b->OnPointerDown();
            else
                b->OnPointerUp();
        }
}

// With no recorder active the event is dropped, so callers can report without asking whether a
// recording is on.
void Note(RecordedEvent e) {
    if (gActive) gActive->Add(std::move(e));
}

// The on-screen pedals as the engine will read them: 0 released, else the held
// value; NaN where the scene has no such pedal.
std::vector<float> PedalState() {
    // NaN is the starting value, so a pedal that is not found stays distinct from one found and
    // released.
    std::vector<float> out(kPedalCount, std::nanf(""));
    for (int i = 0; i < kPedalCount; ++i)
        if (PedalButton* p = FindPedal(PedalName(static_cast<Pedal>(i))))
            out[static_cast<size_t>(i)] = p->pressing ? p->holdValue : 0.0f;
    return out;
}

// NaN never equals itself, so without the second test a missing pedal would look changed in each
// frame. Both lists need the same length.
bool SamePedals(const std::vector<float>& a, const std::vector<float>& b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (!(a[i] == b[i] || (std::isnan(a[i]) && std::isnan(b[i])))) return false;
    return true;
}

const char* const kNetworks[] = {"none", "carrier", "local"};

// Each kind has a key that ReadEvent looks for (both ad kinds share "ad"), so a change here needs
// the matching change there.
json EventJson(const RecordedEvent& e) {
    switch (e.kind) {
        case RecordedEvent::Kind::Click:
            return {{"click", e.path}};
        case RecordedEvent::Kind::Pointer:
            return {{"pointer", e.path}, {"down", e.on}};
        case RecordedEvent::Kind::Slider:
            return {{"slider", e.path}, {"value", e.value}};
        case RecordedEvent::Kind::Toggle:
            return {{"toggle", e.path}, {"on", e.on}};
        case RecordedEvent::Kind::Scroll:
            return {{"scroll", e.path}, {"y", e.value}, {"v", e.value2}};
        case RecordedEvent::Kind::Reward:
            return {{"reward", true}};
        case RecordedEvent::Kind::Network:
            return {{"network", e.text}};
        case RecordedEvent::Kind::AdClick:
            return {{"ad", "click"}};
        case RecordedEvent::Kind::AdSkip:
            return {{"ad", "skip"}};
        case RecordedEvent::Kind::App:
            return {{"app", e.on ? "foreground" : "background"}};
    }
    return nullptr;
}

// `present` tells an empty file from one that is missing or cannot be opened, as both return an
// empty string.
std::string ReadSmallFile(const std::string& path, bool& present) {
    present = false;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return {};
    std::ifstream in(path, std::ios::binary);
    if (!in) return {};
    std::ostringstream ss;
    ss << in.rdbuf();
    present = true;
    return ss.str();
}

// A document path inside the data dir: relative, with no way out of it.
bool InsideDataDir(const std::string& rel) {
    if (rel.empty() || rel.front() == '/') return false;
    // Any ".." part is refused, even where the path would stay inside, as in "a/../b".
    for (const auto& part : std::filesystem::path(rel))
        if (part == "..") return false;
    return true;
}
}  // namespace

// ---- what the window and the script report ----

void Recording::Click(const GameObject& b) { Note({RecordedEvent::Kind::Click, PathOf(b)}); }
void Recording::Pointer(const GameObject& t, bool down) {
    RecordedEvent e{RecordedEvent::Kind::Pointer, PathOf(t)};
    e.on = down;
    Note(std::move(e));
}
void Recording::SliderValue(const GameObject& s, float value) {
    RecordedEvent e{RecordedEvent::Kind::Slider, PathOf(s)};
    e.value = value;
    Note(std::move(e));
}
void Recording::ToggleValue(const GameObject& t, bool on) {
    RecordedEvent e{RecordedEvent::Kind::Toggle, PathOf(t)};
    e.on = on;
    Note(std::move(e));
}
void Recording::Scroll(const GameObject& s, float contentY, float normalized) {
    RecordedEvent e{RecordedEvent::Kind::Scroll, PathOf(s)};
    e.value = contentY;
    e.value2 = normalized;
    Note(std::move(e));
}
void Recording::Reward() { Note({RecordedEvent::Kind::Reward, {}}); }
void Recording::Network(std::string_view value) {
    RecordedEvent e{RecordedEvent::Kind::Network, {}};
    e.text = std::string(value);
    Note(std::move(e));
}
void Recording::AdClick() { Note({RecordedEvent::Kind::AdClick, {}}); }
void Recording::AdSkip() { Note({RecordedEvent::Kind::AdSkip, {}}); }
void Recording::AppState(bool foreground) {
    RecordedEvent e{RecordedEvent::Kind::App, {}};
    e.on = foreground;
    Note(std::move(e));
}

// ---- recording ----

std::unique_ptr<Recorder> Recorder::Open(const std::string& path, const Options& o,
                                         const std::string& dataDir, std::string& error) {
    std::unique_ptr<Recorder> r(new Recorder());
    r->path_ = path;
    r->out_.open(path, std::ios::binary | std::ios::trunc);
    if (!r->out_) {
        error = "cannot write the recording to " + path;
        return nullptr;
    }
    json h;
    h["dentworks_recording"] = kFormat;
    h["seed"] = o.seed;
    h["mode"] = o.mode;
    h["level"] = o.level ? json(*o.level) : json(nullptr);
    h["car"] = o.car ? json(*o.car) : json(nullptr);
    h["scene"] = o.sceneName;
    h["autodrive"] = o.autodrive;
    json save = json::array();
    // The save as it stands when Open is called is what the replay starts from, so Open has to
    // come before the run changes it.
    for (const auto& [key, v] : Prefs::Current().All()) {
        switch (v.type) {
            case StoreType::Int:
                save.push_back({key, "int", v.i});
                break;
            case StoreType::Float:
                save.push_back({key, "float", v.f});
                break;
            case StoreType::String:
                save.push_back({key, "string", v.s});
                break;
        }
    }
    h["save"] = save;
    bool present = false;
    std::string settings = ReadSmallFile(dataDir + "/settings.json", present);
    // The file's text is stored whole; null means there was no file, an empty string an empty one.
    h["settings"] = present ? json(settings) : json(nullptr);
    h["remote_config"] = nullptr;
    const std::string doc = Settings::GetString("remoteConfig.documentPath", "remote_config.json");
    // A document outside the data directory is left as null, because Parse would refuse its path.
    if (InsideDataDir(doc)) {
        std::string text = ReadSmallFile(dataDir + "/" + doc, present);
        if (present) h["remote_config"] = {{"path", doc}, {"text", text}};
    }
    // Without an indent the header stays on one line, as Parse reads line by line. Bytes that are
    // not valid UTF-8 are replaced; the default handler would throw.
    r->out_ << h.dump(-1, ' ', false, json::error_handler_t::replace) << '\n';
    // Set last, so a failed Open leaves the earlier active recorder in place.
    gActive = r.get();
    return r;
}

Recorder::~Recorder() {
    if (gActive == this) gActive = nullptr;
}

Recorder* Recorder::active() { return gActive; }

// Builds the frame's line in `line_` but does not write it, since events may still come before
// AfterFrame. Apart from the frame number and time step, only what differs from the last frame
// goes in; the first frame has no earlier input or pedals, so those are written in full.
void Recorder::BeforeEngine(float dt) {
    json f;
    f["f"] = frame_;
    f["dt"] = dt;
    if (Screen::width != lastScreenW_ || Screen::height != lastScreenH_) {
        f["screen"] = {Screen::width, Screen::height};
        lastScreenW_ = Screen::width;
        lastScreenH_ = Screen::height;
    }
    const InputLive in = Input::Live();
    // Points into `lastInput_`, so the comparisons below must all come before that is overwritten.
    const InputLive* was = lastInput_ ? &*lastInput_ : nullptr;
    if (!was || was->keys != in.keys) {
        // The list names the keys held, not those that changed, so an empty list means all are up,
        // while a missing "keys" means no change.
        json keys = json::array();
        for (size_t k = 1; k < in.keys.size(); ++k)
            if (in.keys[k]) keys.push_back(Input::NameOfKey(static_cast<KeyCode>(k)));
        f["keys"] = keys;
    }
    if (!was || was->mouse != in.mouse) f["buttons"] = in.mouse;
    if (!was || !(was->mousePosition == in.mousePosition))
        f["mouse"] = {in.mousePosition.x, in.mousePosition.y};
    if (!was || was->axes != in.axes) f["axes"] = in.axes;
    auto touchesDiffer = [](const std::vector<Touch>& a, const std::vector<Touch>& b) {
        if (a.size() != b.size()) return true;
        for (size_t i = 0; i < a.size(); ++i)
            if (a[i].fingerId != b[i].fingerId || !(a[i].position == b[i].position) ||
                !(a[i].deltaPosition == b[i].deltaPosition) || a[i].phase != b[i].phase)
                return true;
        return false;
    };
    if (!was || touchesDiffer(was->touches, in.touches)) {
        json touches = json::array();
        for (const Touch& t : in.touches)
            touches.push_back({t.fingerId, t.position.x, t.position.y, t.deltaPosition.x, t.deltaPosition.y,
                               static_cast<int>(t.phase)});
        f["touches"] = touches;
    }
    if (!was || !(was->acceleration == in.acceleration))
        f["accel"] = {in.acceleration.x, in.acceleration.y, in.acceleration.z};
    lastInput_ = in;
    const std::vector<float> pedals = PedalState();
    if (!lastPedals_ || !SamePedals(*lastPedals_, pedals)) {
        json p = json::array();
        // JSON has no NaN, so a missing pedal is written as null and Parse turns it back.
        for (float v : pedals) p.push_back(std::isnan(v) ? json(nullptr) : json(v));
        f["pedals"] = p;
        lastPedals_ = pedals;
    }
    // These events were reported after the last AfterFrame, or after Open for the first frame.
    if (!pending_.empty()) {
        json pre = json::array();
        for (const auto& e : pending_) pre.push_back(EventJson(e));
        f["pre"] = pre;
        pending_.clear();
    }
    line_ = f.dump(-1, ' ', false, json::error_handler_t::replace);
}

// Adds what was reported since BeforeEngine as "post", then writes the line. Each BeforeEngine
// needs one AfterFrame after it, or its line is lost.
void Recorder::AfterFrame() {
    if (!pending_.empty()) {
        // The frame's object is closed: the events go in before its last brace.
        json post = json::array();
        for (const auto& e : pending_) post.push_back(EventJson(e));
        // {"dt":0.5,"f":3} loses its brace and becomes {"dt":0.5,"f":3,"post":[{"reward":true}]}.
        // The comma is right because "f" and "dt" are in the object on each frame.
        line_.pop_back();
        line_ += ",\"post\":" + post.dump(-1, ' ', false, json::error_handler_t::replace) + "}";
        pending_.clear();
    }
    out_ << line_ << '\n';
    // Parse expects the numbers to run from 0 without a gap, so the count moves on only once a
    // line has gone to the stream.
    ++frame_;
}

// Events stop being collected first. Only the first call flushes and reports a failure; later
// calls return true at once.
bool Recorder::Close(std::string& error) {
    if (gActive == this) gActive = nullptr;
    if (closed_) return true;
    closed_ = true;
    out_.flush();
    // A stream stays failed once a write has failed, so this also catches errors from earlier
    // frames, which AfterFrame does not report.
    const bool ok = static_cast<bool>(out_);
    out_.close();
    if (!ok || out_.fail()) {
        error = "cannot write the recording to " + path_;
        return false;
    }
    return true;
}

// ---- replay ----

struct Replay::Header {
    uint64_t seed = 0;
    std::string mode, scene;
    std::optional<int> level, car;
    bool autodrive = false;
    std::vector<std::pair<std::string, StoreValue>> save;
    std::optional<std::string> settings;
    // Has meaning only when `remoteText` holds a value; Parse fills the two together.
    std::string remotePath;
    std::optional<std::string> remoteText;
};

// One parsed frame line. An empty optional means the line did not mention that state, and the
// replay keeps what it had.
struct Replay::Frame {
    float dt = 0;
    std::optional<std::pair<int, int>> screen;
    std::optional<InputLive> input;  // the whole state, where it changed
    std::optional<std::vector<float>> pedals;
    std::vector<RecordedEvent> pre, post;
};

Replay::Replay() : header_(std::make_unique<Header>()) {}
// Defined here because destroying the unique_ptr needs the full Header type, which is declared
// just above.
Replay::~Replay() = default;
size_t Replay::frames() const { return frames_.size(); }

std::unique_ptr<Replay> Replay::Load(const std::string& path, std::string& error) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        error = "recording " + path + ": not a readable file";
        return nullptr;
    }
    std::ifstream in(path, std::ios::binary);
    std::ostringstream ss;
    ss << in.rdbuf();
    if (!in && !in.eof()) {
        error = "recording " + path + ": cannot be read";
        return nullptr;
    }
    auto r = Parse(ss.str(), error);
    // Parse knows nothing of the file, so its error gets the path put in front here.
    if (!r) error = "recording " + path + ": " + error;
    return r;
}

namespace {
// A number a float holds (a double past its range would not convert).
bool Finite(const json& v) {
    // The limit lies just under the largest float, about 3.4e38, so converting to float stays in
    // range: 1e39 is a finite double but is refused. The type is tested first because get would
    // throw on a string.
    return v.is_number() && std::isfinite(v.get<double>()) && std::fabs(v.get<double>()) <= 3.0e38;
}

bool ReadVec(const json& v, size_t n, float* out) {
    if (!v.is_array() || v.size() != n) return false;
    for (size_t i = 0; i < n; ++i) {
        if (!Finite(v[i])) return false;
        out[i] = v[i].get<float>();
    }
    return true;
}

// One event, or a reason it is not one.
std::optional<RecordedEvent> ReadEvent(const json& e, std::string& why) {
    // Set in advance so that each early return carries it; it has meaning only when nothing is
    // returned.
    why = "an event is not one of click, pointer, slider, toggle, scroll, reward, network, ad or app";
    if (!e.is_object() || e.empty()) return std::nullopt;
    // Indexing a const object with a missing key is undefined in nlohmann::json, so a key is
    // tested with contains before it is read.
    auto path = [&](const char* key) -> std::optional<std::string> {
        if (!e[key].is_string() || e[key].get<std::string>().empty()) return std::nullopt;
        return e[key].get<std::string>();
    };
    RecordedEvent out{RecordedEvent::Kind::Click, {}};
    // The first key found in this order decides the kind: an object with both "click" and "slider"
    // is a click.
    if (e.contains("click")) {
        auto p = path("click");
        if (!p) return std::nullopt;
        out.path = *p;
    } else if (e.contains("pointer")) {
        auto p = path("pointer");
        if (!p || !e.contains("down") || !e["down"].is_boolean()) return std::nullopt;
        out = {RecordedEvent::Kind::Pointer, *p};
        out.on = e["down"].get<bool>();
    } else if (e.contains("slider")) {
        auto p = path("slider");
        if (!p || !e.contains("value") || !Finite(e["value"])) return std::nullopt;
        out = {RecordedEvent::Kind::Slider, *p};
        out.value = e["value"].get<float>();
    } else if (e.contains("toggle")) {
        auto p = path("toggle");
        if (!p || !e.contains("on") || !e["on"].is_boolean()) return std::nullopt;
        out = {RecordedEvent::Kind::Toggle, *p};
        out.on = e["on"].get<bool>();
    } else if (e.contains("scroll")) {
        auto p = path("scroll");
        if (!p || !e.contains("y") || !e.contains("v") || !Finite(e["y"]) || !Finite(e["v"]))
            return std::nullopt;
        out = {RecordedEvent::Kind::Scroll, *p};
        out.value = e["y"].get<float>();
        out.value2 = e["v"].get<float>();
    } else if (e.contains("reward")) {
        if (e["reward"] != true) return std::nullopt;
        out.kind = RecordedEvent::Kind::Reward;
    } else if (e.contains("network")) {
        const std::string v = e["network"].is_string() ? e["network"].get<std::string>() : "";
        if (v != "none" && v != "local" && v != "carrier") return std::nullopt;
        out.kind = RecordedEvent::Kind::Network;
        out.text = v;
    } else if (e.contains("ad")) {
        if (e["ad"] == "click")
            out.kind = RecordedEvent::Kind::AdClick;
        else if (e["ad"] == "skip")
            out.kind = RecordedEvent::Kind::AdSkip;
        else
            return std::nullopt;
    } else if (e.contains("app")) {
        if (e["app"] != "foreground" && e["app"] != "background") return std::nullopt;
        out.kind = RecordedEvent::Kind::App;
        out.on = e["app"] == "foreground";
    } else {
        return std::nullopt;
    }
    return out;
}

bool ReadEvents(const json& list, std::vector<RecordedEvent>& out, std::string& why) {
    if (!list.is_array()) {
        why = "\"pre\" and \"post\" are lists of events";
        return false;
    }
    // Order is kept, as the events are applied in list order. The first bad one ends the reading,
    // leaving the earlier ones in `out`.
    for (const auto& e : list) {
        auto ev = ReadEvent(e, why);
        if (!ev) return false;
        out.push_back(std::move(*ev));
    }
    return true;
}

// Folds a frame line's input changes into `state`; false with the reason on a bad field.
bool ReadInput(const json& f, InputLive& state, bool& changed, std::string& why) {
    // Fields the line leaves out keep their value in `state`. After a failure `state` may be half
    // updated, and Parse drops the whole recording.
    changed = false;
    if (f.contains("keys")) {
        const auto& keys = f["keys"];
        // The comma expression stores the reason and then returns false; the checks below do the
        // same.
        if (!keys.is_array()) return why = "\"keys\" is a list of key names", false;
        // The list is the full set of keys held, so all are cleared first: a key that was in the
        // earlier list but not in this one is released.
        state.keys.fill(false);
        for (const auto& k : keys) {
            const KeyCode code = k.is_string() ? Input::KeyFromName(k.get<std::string>()) : KeyCode::None;
            if (code == KeyCode::None) return why = "unknown key in \"keys\"", false;
            state.keys[static_cast<size_t>(code)] = true;
        }
        changed = true;
    }
    if (f.contains("buttons")) {
        const auto& b = f["buttons"];
        if (!b.is_array() || b.size() != 3) return why = "\"buttons\" holds three booleans", false;
        for (size_t i = 0; i < 3; ++i) {
            if (!b[i].is_boolean()) return why = "\"buttons\" holds three booleans", false;
            state.mouse[i] = b[i].get<bool>();
        }
        changed = true;
    }
    if (f.contains("mouse")) {
        float p[2];
        if (!ReadVec(f["mouse"], 2, p)) return why = "\"mouse\" is [x, y]", false;
        state.mousePosition = {p[0], p[1]};
        changed = true;
    }
    if (f.contains("axes")) {
        const auto& a = f["axes"];
        if (!a.is_object()) return why = "\"axes\" maps axis names to numbers", false;
        state.axes.clear();
        for (auto& [name, v] : a.items()) {
            if (!Finite(v)) return why = "\"axes\" maps axis names to numbers", false;
            state.axes[name] = v.get<float>();
        }
        changed = true;
    }
    if (f.contains("touches")) {
        const auto& t = f["touches"];
        if (!t.is_array()) return why = "\"touches\" is a list of [id, x, y, dx, dy, phase]", false;
        state.touches.clear();
        for (const auto& one : t) {
            float v[6];
            // The phase must be a whole number from 0 to 4 before it is cast to TouchPhase. The id
            // passes through a float, which holds whole numbers of up to 1e6 exactly, and the
            // bound keeps the cast to int in range.
            if (!ReadVec(one, 6, v) || v[5] < 0 || v[5] > 4 || v[5] != std::floor(v[5]) ||
                std::fabs(v[0]) > 1e6f)
                return why = "\"touches\" is a list of [id, x, y, dx, dy, phase]", false;
            Touch touch;
            touch.fingerId = static_cast<int>(v[0]);
            touch.position = {v[1], v[2]};
            touch.deltaPosition = {v[3], v[4]};
            touch.phase = static_cast<TouchPhase>(static_cast<int>(v[5]));
            state.touches.push_back(touch);
        }
        changed = true;
    }
    if (f.contains("accel")) {
        float v[3];
        if (!ReadVec(f["accel"], 3, v)) return why = "\"accel\" is [x, y, z]", false;
        state.acceleration = {v[0], v[1], v[2]};
        changed = true;
    }
    return true;
}
}  // namespace

// Returns null with the line and reason in `error` at the first thing that does not fit, so a
// Replay that comes back has been checked to its end. A header with no frames is accepted; a text
// with only blank lines is not.
std::unique_ptr<Replay> Replay::Parse(const std::string& text, std::string& error) {
    std::unique_ptr<Replay> r(new Replay());
    std::istringstream in(text);
    std::string raw;
    size_t number = 0;
    // Carried from line to line, since a frame holds only the input fields that changed.
    InputLive state;
    bool seenHeader = false;
    while (std::getline(in, raw)) {
        // Blank lines are counted too, so that the number in an error matches the file.
        ++number;
        const std::string where = "line " + std::to_string(number) + ": ";
        if (raw.find_first_not_of(" \t\r") == std::string::npos) continue;
        // With exceptions turned off, bad JSON gives a discarded value, which the next test
        // catches.
        json j = json::parse(raw, nullptr, false);
        if (j.is_discarded() || !j.is_object()) {
            error = where + "not a JSON object";
            return nullptr;
        }
        if (!seenHeader) {
            seenHeader = true;
            // `j` is not const, so indexing a missing key inserts null; a missing field then fails
            // its type test, or counts as null where null is allowed.
            if (!j["dentworks_recording"].is_number_integer() ||
                j["dentworks_recording"].get<int64_t>() != kFormat) {
                error = where + "not a Dentworks recording (its first line names the format)";
                return nullptr;
            }
            Header& h = *r->header_;
            if (!j["seed"].is_number_unsigned()) return error = where + "\"seed\" is a whole number", nullptr;
            h.seed = j["seed"].get<uint64_t>();
            if (!j["mode"].is_string() || !j["scene"].is_string())
                return error = where + "\"mode\" and \"scene\" are names", nullptr;
            h.mode = j["mode"].get<std::string>();
            h.scene = j["scene"].get<std::string>();
            for (auto [key, slot] : {std::pair{"level", &h.level}, std::pair{"car", &h.car}}) {
                const json& v = j[key];
                if (v.is_null()) continue;
                // The range is tested as a 64-bit number, so the later conversion to int cannot
                // cut it.
                if (!v.is_number_integer() || v.get<int64_t>() < 0 || v.get<int64_t>() > 1000000)
                    return error = where + "\"" + key + "\" is a small whole number or null", nullptr;
                *slot = v.get<int>();
            }
            if (!j["autodrive"].is_boolean())
                return error = where + "\"autodrive\" is true or false", nullptr;
            h.autodrive = j["autodrive"].get<bool>();
            if (!j["save"].is_array()) return error = where + "\"save\" lists [key, type, value]", nullptr;
            for (const auto& e : j["save"]) {
                if (!e.is_array() || e.size() != 3 || !e[0].is_string() || !e[1].is_string())
                    return error = where + "\"save\" lists [key, type, value]", nullptr;
                const std::string type = e[1].get<std::string>();
                StoreValue v;
                // The named type decides how the number is read: 2 is taken as an int or a float,
                // 2.5 only as a float, and 3000000000 not as an int.
                if (type == "int" && e[2].is_number_integer() && e[2].get<int64_t>() >= INT32_MIN &&
                    e[2].get<int64_t>() <= INT32_MAX)
                    v = StoreValue::Int(e[2].get<int>());
                else if (type == "float" && Finite(e[2]))
                    v = StoreValue::Float(e[2].get<float>());
                else if (type == "string" && e[2].is_string())
                    v = StoreValue::String(e[2].get<std::string>());
                else
                    return error = where + "\"save\" holds a value that is not of its type", nullptr;
                h.save.emplace_back(e[0].get<std::string>(), std::move(v));
            }
            if (j["settings"].is_string())
                h.settings = j["settings"].get<std::string>();
            else if (!j["settings"].is_null())
                return error = where + "\"settings\" is the settings file's text or null", nullptr;
            // PrepareDataDir writes a file at this path, so the same test as in Open is made here.
            if (json& rc = j["remote_config"]; !rc.is_null()) {
                if (!rc.is_object() || !rc["path"].is_string() || !rc["text"].is_string() ||
                    !InsideDataDir(rc["path"].get<std::string>()))
                    return error = where + "\"remote_config\" is {path inside the data dir, text} or null",
                           nullptr;
                h.remotePath = rc["path"].get<std::string>();
                h.remoteText = rc["text"].get<std::string>();
            }
            continue;
        }
        Frame f;
        // The number has to equal the count of frames read so far, so a lost, repeated or swapped
        // line is found here.
        if (!j["f"].is_number_integer() || j["f"].get<int64_t>() != static_cast<int64_t>(r->frames_.size())) {
            error = where + "frame " + std::to_string(r->frames_.size()) + " expected here";
            return nullptr;
        }
        if (!Finite(j["dt"]) || j["dt"].get<double>() < 0 || j["dt"].get<double>() > 1) {
            error = where + "\"dt\" is a time step from 0 to 1 s";
            return nullptr;
        }
        f.dt = j["dt"].get<float>();
        if (j.contains("screen")) {
            const json& s = j["screen"];
            if (!s.is_array() || s.size() != 2 || !s[0].is_number_integer() || !s[1].is_number_integer() ||
                s[0].get<int64_t>() < 1 || s[1].get<int64_t>() < 1 || s[0].get<int64_t>() > 16384 ||
                s[1].get<int64_t>() > 16384) {
                error = where + "\"screen\" is [width, height] in pixels";
                return nullptr;
            }
            f.screen = std::pair{s[0].get<int>(), s[1].get<int>()};
        }
        std::string why;
        bool changed = false;
        if (!ReadInput(j, state, changed, why)) {
            error = where + why;
            return nullptr;
        }
        // A full copy, so BeforeEngine can use it without going back through earlier frames; a
        // frame without changes stores nothing.
        if (changed) f.input = state;
        if (j.contains("pedals")) {
            const json& p = j["pedals"];
            if (!p.is_array() || p.size() != kPedalCount) {
                error = where + "\"pedals\" holds six values (null where there is no pedal)";
                return nullptr;
            }
            std::vector<float> v;
            for (const auto& x : p) {
                if (x.is_null()) {
                    v.push_back(std::nanf(""));
                } else if (Finite(x) && x.get<double>() >= 0 && x.get<double>() <= 1) {
                    v.push_back(x.get<float>());
                } else {
                    error = where + "a pedal is held from 0 to 1";
                    return nullptr;
                }
            }
            f.pedals = std::move(v);
        }
        if ((j.contains("pre") && !ReadEvents(j["pre"], f.pre, why)) ||
            (j.contains("post") && !ReadEvents(j["post"], f.post, why))) {
            error = where + why;
            return nullptr;
        }
        r->frames_.push_back(std::move(f));
    }
    if (!seenHeader) {
        error = "empty: no header line";
        return nullptr;
    }
    return r;
}

// Replaces the options that the header records. Headless is turned on, demo off and any `seconds`
// value cleared, whatever the caller had set; other options stay.
void Replay::ApplyTo(Options& o) const {
    const Header& h = *header_;
    o.seed = h.seed;
    o.mode = h.mode;
    o.level = h.level;
    o.car = h.car;
    o.sceneName = h.scene;
    o.autodrive = h.autodrive;
    o.headless = true;
    o.demo = false;
    o.seconds.reset();
}

bool Replay::PrepareDataDir(const std::string& dir, std::string& error) const {
    const Header& h = *header_;
    auto write = [&](const std::string& path, const std::string& text) {
        std::error_code ec;
        // The result is not tested here: if the directory is missing, opening the file fails and
        // that is what gets reported.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << text;
        // Closing comes before the test, as buffered text may fail to reach the file only then.
        out.close();
        if (!out) error = "cannot write " + path;
        return static_cast<bool>(out);
    };
    if (h.settings && !write(dir + "/settings.json", *h.settings)) return false;
    if (h.remoteText && !write(dir + "/" + h.remotePath, *h.remoteText)) return false;
    if (!h.save.empty()) {
        auto store = SqliteStore::Open(dir + "/save.db", &error);
        if (!store || !store->SetMany(h.save)) {
            // Open fills in `error` itself; SetMany has no such argument, so its failure gets this
            // text.
            if (error.empty()) error = "cannot write the recorded save into " + dir;
            return false;
        }
    }
    return true;
}

// `i` serves only the warnings. A target that is not found does not stop the replay: clicks and
// pointers log a warning, while sliders, toggles and scrolls are passed over.
void Replay::Apply(const RecordedEvent& e, size_t i) {
    const std::string at = "replay frame " + std::to_string(i) + ": ";
    switch (e.kind) {
        case RecordedEvent::Kind::Click: {
            // Objects sharing a path are told apart by this test: one whose button cannot be
            // pressed is passed over for the next.
            GameObject* go = FindAtPath(e.path, [](const GameObject& g) {
                auto* b = g.GetComponent<Button>();
                return b && b->interactable && b->isActiveAndEnabled();
            });
            if (go)
                go->GetComponent<Button>()->Press();
            else
                Debug::LogWarning(at + "no active button at " + e.path + "; the replay departs from the run");
            break;
        }
        case RecordedEvent::Kind::Pointer:
            if (GameObject* go = FindAtPath(e.path, [](const GameObject&) { return true; }))
                SendPointer(*go, e.on);
            else
                Debug::LogWarning(at + "nothing at " + e.path + " to take the pointer");
            break;
        case RecordedEvent::Kind::Slider:
            if (GameObject* go =
                    FindAtPath(e.path, [](const GameObject& g) { return g.GetComponent<Slider>(); }))
                go->GetComponent<Slider>()->SetValue(e.value);
            break;
        case RecordedEvent::Kind::Toggle:
            if (GameObject* go =
                    FindAtPath(e.path, [](const GameObject& g) { return g.GetComponent<Toggle>(); }))
                go->GetComponent<Toggle>()->SetIsOn(e.on);
            break;
        case RecordedEvent::Kind::Scroll:
            if (GameObject* go =
                    FindAtPath(e.path, [](const GameObject& g) { return g.GetComponent<ScrollRect>(); })) {
                auto* sr = go->GetComponent<ScrollRect>();
                if (RectTransform* content = sr->content.get()) content->anchoredPosition.y = e.value;
                sr->verticalNormalizedPosition = e.value2;
            }
            break;
        case RecordedEvent::Kind::Reward:
            Data::RewardedAdWatched();
            break;
        case RecordedEvent::Kind::Network:
            // Whatever is neither "none" nor "carrier" becomes local; ReadEvent has let through
            // only those two and "local".
            Application::internetReachability = e.text == "none" ? Application::Reachability::NotReachable
                                                : e.text == "carrier"
                                                    ? Application::Reachability::ViaCarrierDataNetwork
                                                    : Application::Reachability::ViaLocalAreaNetwork;
            break;
        case RecordedEvent::Kind::AdClick:
            AdSimulation::ClickShowing();
            break;
        case RecordedEvent::Kind::AdSkip:
            AdSimulation::SkipShowing();
            break;
        case RecordedEvent::Kind::App:
            FallbackAdNetwork::RaiseAppState(e.on ? FallbackAdNetwork::AppState::Foreground
                                                  : FallbackAdNetwork::AppState::Background);
            break;
    }
}

// `i` must be below frames(), and frames must be played in order from 0, because a frame without
// input or pedals relies on what earlier ones set. The recorded time step is returned for the
// caller to use.
float Replay::BeforeEngine(size_t i) {
    const Frame& f = frames_[i];
    // In the recorded run the script's clicks came first, then the input state
    // and the pedals were taken as the engine found them.
    for (const auto& e : f.pre) Apply(e, i);
    if (f.screen) {
        Screen::width = f.screen->first;
        Screen::height = f.screen->second;
    }
    if (f.input) input_ = *f.input;
    Input::SetLive(input_);
    if (f.pedals)
        for (int p = 0; p < kPedalCount; ++p) {
            const float v = (*f.pedals)[static_cast<size_t>(p)];
            // NaN marks a pedal the recorded scene did not have, so it is left alone; a 0 does go
            // to Hold, which releases it.
            if (std::isnan(v)) continue;
            if (PedalButton* pedal = FindPedal(PedalName(static_cast<Pedal>(p)))) pedal->Hold(v);
        }
    return f.dt;
}

void Replay::AfterEngine(size_t i) {
    // These were reported between BeforeEngine and AfterFrame in the recorded run, so they have to
    // follow the engine's step.
    for (const auto& e : frames_[i].post) Apply(e, i);
}

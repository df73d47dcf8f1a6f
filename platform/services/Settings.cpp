/*
 * Answers typed lookups from one flat map of dotted keys, built from JSON. EnsureLoaded fills the
 * map in layers, each over the one before: the content file, the process layer, then the data
 * dir's file. The typed getters take the mutex, go through Lookup, which rebuilds the map if a
 * directory has changed, and copy the value out before unlocking. Reload and SetProcessLayer clear
 * the loaded flag to force a rebuild.
 */
#include "platform/services/Settings.h"

#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "platform/Log.h"
#include "platform/Paths.h"

namespace {
using nlohmann::json;
using Flat = std::map<std::string, json, std::less<>>;

// The mutex guards all the other fields. contentDir and dataDir record where values was built
// from, so EnsureLoaded can tell when it is stale.
struct Store {
    std::mutex mutex;
    bool loaded = false;
    std::string contentDir;
    std::string dataDir;
    Flat values;
    // Kept apart from values, which a reload clears, so that it can be merged in again.
    Flat processLayer;
    std::set<std::string, std::less<>> warned;
};

Store& S() {
    static Store store;
    return store;
}

// {"ads":{"max":{"sdkKey":"x"}}} becomes the one key "ads.max.sdkKey". Only objects are entered,
// so an array stays whole as one value. A null is skipped, so a null in an upper layer does not
// hide the value below it.
void Flatten(const json& object, const std::string& prefix, Flat& out) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
        if (it->is_object())
            Flatten(*it, key, out);
        else if (!it->is_null())
            out[key] = *it;
    }
}

// Settings nest a few levels ("ads.max.simulation.fillRate"); a file nested
// deeper than this is refused before it is built, so neither the parse nor
// the flattening can run the stack or the memory out.
constexpr int kMaxDepth = 64;

struct TooDeep {};

// Parses a settings document (comments allowed). False with `error` set when
// it is not JSON or nests deeper than kMaxDepth.
bool ParseSettings(std::string_view text, json& doc, std::string& error) {
    // The outermost object opens at depth 0, so the 64th level opens at 63 and passes, while the
    // 65th opens at 64 and throws. Returning true keeps the element.
    const json::parser_callback_t limit = [](int depth, json::parse_event_t event, json&) {
        if (event == json::parse_event_t::object_start || event == json::parse_event_t::array_start)
            if (depth >= kMaxDepth) throw TooDeep{};
        return true;
    };
    try {
        doc = json::parse(text, limit, true, /*ignore_comments=*/true);
    } catch (const TooDeep&) {
        error = "nests deeper than " + std::to_string(kMaxDepth) + " levels";
        return false;
    } catch (const json::exception& e) {  // a syntax error, or a number past a double's range
        error = std::string("is not valid JSON (") + e.what() + ")";
        return false;
    }
    return true;
}

// Merges the file's values over `out`; on any fault leaves `out` as it was.
void MergeFile(const std::string& path, bool mustExist, Flat& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (mustExist) Debug::LogError("settings: cannot read " + path + "; using the built-in defaults");
        return;
    }
    std::stringstream text;
    text << in.rdbuf();
    json doc;
    std::string error;
    if (!ParseSettings(text.str(), doc, error)) {
        Debug::LogError("settings: " + path + " " + error + "; its values are ignored");
        return;
    }
    if (!doc.is_object()) {
        Debug::LogError("settings: " + path + " does not hold a JSON object; its values are ignored");
        return;
    }
    Flat values;
    Flatten(doc, "", values);
    // Merged key by key, so a key this file does not name keeps its value from the layer below.
    for (auto& [k, v] : values) out[k] = std::move(v);
}

// Called with the lock held.
void EnsureLoaded(Store& s) {
    std::string content = Paths::ContentDir();
    const std::string& data = Paths::DataDir();
    if (s.loaded && s.contentDir == content && s.dataDir == data) return;
    // Set before the files are read, so a missing or broken file is reported once per load and not
    // again at each lookup.
    s.loaded = true;
    s.contentDir = content;
    s.dataDir = data;
    s.values.clear();
    s.warned.clear();
    MergeFile(content + "/settings.json", true, s.values);
    // Copied, not moved, because the next reload needs the layer again.
    for (auto& [k, v] : s.processLayer) s.values[k] = v;
    if (!data.empty()) MergeFile(data + "/settings.json", false, s.values);
}

// The value of a key, or null; warns once when it has the wrong type.
const json* Lookup(Store& s, std::string_view key, bool (json::*is)() const noexcept, const char* what) {
    EnsureLoaded(s);
    auto it = s.values.find(key);
    if (it == s.values.end()) return nullptr;
    if ((it->second.*is)()) return &it->second;
    if (s.warned.insert(std::string(key)).second)
        Debug::LogWarning("settings: " + std::string(key) + " is not " + what + "; using the default");
    return nullptr;
}
}  // namespace

std::string Settings::GetString(std::string_view key, std::string_view defaultValue) {
    std::lock_guard<std::mutex> lock(S().mutex);
    const json* v = Lookup(S(), key, &json::is_string, "a string");
    return v ? v->get<std::string>() : std::string(defaultValue);
}

double Settings::GetDouble(std::string_view key, double defaultValue) {
    std::lock_guard<std::mutex> lock(S().mutex);
    // Integers pass this test too, so a 3 in the file reads as 3.0.
    const json* v = Lookup(S(), key, &json::is_number, "a number");
    return v ? v->get<double>() : defaultValue;
}

bool Settings::GetBool(std::string_view key, bool defaultValue) {
    std::lock_guard<std::mutex> lock(S().mutex);
    const json* v = Lookup(S(), key, &json::is_boolean, "true or false");
    return v ? v->get<bool>() : defaultValue;
}

std::vector<std::string> Settings::GetStringList(std::string_view key,
                                                 std::vector<std::string> defaultValue) {
    std::lock_guard<std::mutex> lock(S().mutex);
    const json* v = Lookup(S(), key, &json::is_array, "a list");
    if (!v) return defaultValue;
    // A list that is present but empty, or has no string in it, gives an empty result and not the
    // default.
    std::vector<std::string> out;
    for (auto& e : *v) {
        if (e.is_string()) {
            out.push_back(e.get<std::string>());
        } else if (S().warned.insert(std::string(key) + "[]").second) {
            Debug::LogWarning("settings: " + std::string(key) +
                              " holds an entry that is not a string; skipped");
        }
    }
    return out;
}

bool Settings::Has(std::string_view key) {
    std::lock_guard<std::mutex> lock(S().mutex);
    EnsureLoaded(S());
    // True for a value of any type, even one the typed getters would refuse. False for a name that
    // only groups others, such as "ads", since Flatten stores just the leaves.
    return S().values.find(key) != S().values.end();
}

void Settings::Reload() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().loaded = false;
    EnsureLoaded(S());
}

bool Settings::SetProcessLayer(std::string_view jsonObject) {
    Flat layer;
    if (!jsonObject.empty()) {
        json doc;
        std::string error;
        // Parsed into a local map before the lock is taken, so refused text leaves the present
        // layer in force.
        if (!ParseSettings(jsonObject, doc, error) || !doc.is_object()) {
            Debug::LogError("settings: a process layer that is not a JSON object; ignored");
            return false;
        }
        Flatten(doc, "", layer);
    }
    std::lock_guard<std::mutex> lock(S().mutex);
    S().processLayer = std::move(layer);
    // A full rebuild is needed: keys that only the old layer had must disappear, and values it
    // covered must show again.
    S().loaded = false;
    EnsureLoaded(S());
    return true;
}

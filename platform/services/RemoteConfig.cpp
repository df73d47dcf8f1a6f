// Remote configuration, run locally: the "server" is a JSON document in the data dir.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <sstream>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/Settings.h"

using dw::services::After;

namespace {
using Values = std::map<std::string, std::string, std::less<>>;

// Values pass from `fetched` to `active` only through ActivateAsync; `defaults` stand behind them.
// The mutex guards every field and is not recursive, so callbacks run after it is released.
struct ConfigState {
    std::mutex mutex;
    // Raised by Reset. Each delayed step compares it with the number it started under, and after a
    // Reset it leaves without touching the state or calling done.
    uint64_t generation = 0;
    Values defaults;
    Values active;
    // An empty map is not the same as no value: a fetched document of {} can still be activated,
    // and then clears the active values.
    std::optional<Values> fetched;  // fetched and not activated yet
    ConfigInfo info;
    bool everFetched = false;  // a successful fetch has happened (for the cache)
};

ConfigState& RC() {
    static ConfigState s;
    return s;
}

std::string DoubleText(double v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string ParamText(const EventParam& p) {
    if (auto* s = p.If<std::string>()) return *s;
    if (auto* b = p.If<bool>()) return *b ? "true" : "false";
    if (auto* i = p.If<int64_t>()) return std::to_string(*i);
    // The three other alternatives are ruled out above, so this pointer cannot be null.
    return DoubleText(*p.If<double>());
}

std::string Lower(std::string_view s) {
    std::string out(s);
    // tolower is undefined for negative values, which a plain char can hold for bytes outside
    // ASCII; hence the cast to unsigned char.
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The document's values as text; false (with the reason) when it cannot be used.
bool ReadDocument(const std::string& path, Values& out, std::string& reason) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        reason = "cannot read " + path;
        return false;
    }
    std::stringstream text;
    text << in.rdbuf();
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text.str());
    } catch (const nlohmann::json::exception& e) {  // a syntax error, or a number past a double's range
        reason = path + " is not valid JSON (" + e.what() + ")";
        return false;
    }
    if (!doc.is_object()) {
        reason = path + " does not hold a JSON object";
        return false;
    }
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = *it;
        if (v.is_boolean()) {
            out[it.key()] = v.get<bool>() ? "true" : "false";
        } else if (v.is_number_integer()) {
            // dump keeps the digits of an unsigned number too large for int64_t, which a typed
            // read would change.
            out[it.key()] = v.dump();
        } else if (v.is_number_float()) {
            double d = v.get<double>();
            // A whole number written as a fraction or with an exponent loses that form, so AsLong
            // can read it: 3.0 becomes "3" and 1e3 becomes "1000", while 2.5 stays "2.5". The
            // bound keeps the cast inside the range of int64_t, which ends near 9.22e18.
            bool whole = std::isfinite(d) && d == std::floor(d) && std::fabs(d) < 9.2e18;
            out[it.key()] = whole ? std::to_string(static_cast<int64_t>(d)) : DoubleText(d);
        } else if (v.is_string()) {
            out[it.key()] = v.get<std::string>();
        } else {
            // Null, arrays and nested objects are skipped one by one; the rest of the document
            // still counts.
            Debug::LogWarning("remote config: the value of \"" + it.key() + "\" in " + path +
                              " is not a flag, number or text; ignored");
        }
    }
    return true;
}

// How the setting "remoteConfig.failure" makes the next fetch end.
enum class Failure { None, Error, Other, Pending, Cancelled };

Failure FailureSetting() {
    std::string name = Settings::GetString("remoteConfig.failure", "none");
    const std::pair<const char*, Failure> names[] = {{"none", Failure::None},
                                                     {"error", Failure::Error},
                                                     {"other", Failure::Other},
                                                     {"pending", Failure::Pending},
                                                     {"cancelled", Failure::Cancelled}};
    for (auto& [n, f] : names)
        if (name == n) return f;
    Debug::LogWarning("remote config: unknown failure \"" + name +
                      "\" in the setting remoteConfig.failure (none, error, other, pending or cancelled); "
                      "fetching normally");
    return Failure::None;
}

std::string DocumentPath() {
    std::string rel = Settings::GetString("remoteConfig.documentPath", "remote_config.json");
    // An absolute path is used as it stands. An empty result means there is no data dir, which
    // FetchAsync turns into a failed fetch.
    if (!rel.empty() && rel.front() == '/') return rel;
    const std::string& dir = Paths::DataDir();
    return dir.empty() ? std::string() : dir + "/" + rel;
}
}  // namespace

// Case does not matter. Empty text reads as false here, whereas AsLong and AsDouble give no value
// for it.
std::optional<bool> ConfigValue::AsBool() const {
    std::string t = Lower(text);
    for (const char* yes : {"1", "true", "t", "yes", "y", "on"})
        if (t == yes) return true;
    for (const char* no : {"0", "false", "f", "no", "n", "off", ""})
        if (t == no) return false;
    return std::nullopt;
}

std::optional<int64_t> ConfigValue::AsLong() const {
    int64_t v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // from_chars stops at the first character it cannot use, so the end check refuses "12px" and
    // "2.5". A number beyond int64_t sets ec and is refused too.
    if (r.ec != std::errc() || r.ptr != end || text.empty()) return std::nullopt;
    return v;
}

std::optional<double> ConfigValue::AsDouble() const {
    double v = 0;
    const char* end = text.data() + text.size();
    auto r = std::from_chars(text.data(), end, v);
    // from_chars also accepts "inf" and "nan"; isfinite turns them away.
    if (r.ec != std::errc() || r.ptr != end || text.empty() || !std::isfinite(v)) return std::nullopt;
    return v;
}

void RemoteConfig::SetDefaultsAsync(const EventParams& defaults, std::function<void()> done) {
    Values values;
    for (auto& [k, v] : defaults) values[k] = ParamText(v);
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(RC().mutex);
        generation = RC().generation;
    }
    After(0, [values = std::move(values), done, generation] {
        {
            std::lock_guard<std::mutex> lock(RC().mutex);
            if (RC().generation != generation) return;
            // Merges into the earlier defaults: a key not named this time keeps its old value.
            for (auto& [k, v] : values) RC().defaults[k] = v;
        }
        if (done) done();
    });
}

void RemoteConfig::FetchAsync(double cacheExpirySeconds, std::function<void(const TaskResult&)> done) {
    const double now = Time::realtimeAsDouble;
    // The throttle and failure settings are read at the call, so changing them during the delay
    // does not affect this fetch. The document path is read only when the delay ends.
    const double throttle = Settings::GetDouble("remoteConfig.throttleSeconds", 0);
    const Failure failure = FailureSetting();
    uint64_t generation;
    bool cached;
    {
        std::lock_guard<std::mutex> lock(RC().mutex);
        generation = RC().generation;
        // With an expiry of 3600 and the last success at 100, a call at 3000 is answered from the
        // cache, since 2900 is below 3600. An expiry of 0 or less always fetches.
        cached = cacheExpirySeconds > 0 && RC().everFetched && now - RC().info.fetchTime < cacheExpirySeconds;
        RC().info.lastFetchStatus = LastFetchStatus::Pending;
    }
    double delay = cached ? 0 : Settings::GetDouble("remoteConfig.fetchDelay", 1);
    After(delay, [done, generation, cached, throttle, failure] {
        TaskResult result;
        Values values;
        std::string reason;
        bool ok = cached;
        // A cached answer ignores the failure setting, and below the throttle as well.
        const Failure ends = cached ? Failure::None : failure;
        if (ends == Failure::Pending) {
            // The answer never came: the task ends, the status stays pending.
            {
                std::lock_guard<std::mutex> lock(RC().mutex);
                if (RC().generation != generation) return;
            }
            Debug::LogWarning("remote config: fetch still pending (remoteConfig.failure)");
            // The result carries no flag here, just like a success; only the status in Info()
            // tells the two apart.
            if (done) done(result);
            return;
        }
        bool throttled = !cached && ends == Failure::None && throttle > 0;
        if (ends == Failure::Error) reason = "the server answered with an error (remoteConfig.failure)";
        if (ends == Failure::Other) reason = "the fetch failed for another reason (remoteConfig.failure)";
        if (ends == Failure::Cancelled) reason = "fetch cancelled (remoteConfig.failure)";
        if (!cached && !throttled && ends == Failure::None) {
            std::string path = DocumentPath();
            if (path.empty())
                reason = "no data directory to read the remote document from";
            else
                ok = ReadDocument(path, values, reason);
        }
        if (throttled) reason = "fetch throttled";
        {
            std::lock_guard<std::mutex> lock(RC().mutex);
            if (RC().generation != generation) return;
            ConfigInfo& info = RC().info;
            if (ok) {
                info.lastFetchStatus = LastFetchStatus::Success;
                // A cached success leaves fetchTime alone, so repeated cached answers do not
                // lengthen the cache period.
                if (!cached) {
                    info.fetchTime = Time::realtimeAsDouble;
                    // Replaces an earlier fetch that was never activated. GetValue does not see
                    // these values until ActivateAsync has run.
                    RC().fetched = std::move(values);
                    RC().everFetched = true;
                }
            } else {
                // A failure leaves `fetched`, `active` and fetchTime as they were, so an earlier
                // success can still be activated or answer from the cache.
                info.lastFetchStatus = LastFetchStatus::Failure;
                info.lastFetchFailureReason = throttled ? FetchFailureReason::Throttled
                                              : ends == Failure::Error || ends == Failure::None
                                                  ? FetchFailureReason::Error
                                                  : FetchFailureReason::Other;
                info.failureMessage = reason;
                if (throttled) info.throttledEndTime = Time::realtimeAsDouble + throttle;
            }
        }
        if (!ok) {
            Debug::LogWarning("remote config: fetch failed: " + reason);
            // A cancelled task is not a faulted one.
            result.cancelled = ends == Failure::Cancelled;
            result.faulted = !result.cancelled;
            result.error = reason;
        }
        if (done) done(result);
    });
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
    uint64_t generation;
    {
        std::lock_guard<std::mutex> lock(RC().mutex);
        generation = RC().generation;
    }
    After(0, [done, generation] {
        bool activated = false;
        {
            std::lock_guard<std::mutex> lock(RC().mutex);
            if (RC().generation != generation) return;
            if (RC().fetched) {
                // Replaces the whole active set, so a key missing from the new document falls back
                // to its default. The reset is needed because a moved-from optional still counts
                // as holding a value, and the next activation would take it.
                RC().active = std::move(*RC().fetched);
                RC().fetched.reset();
                activated = true;
            }
        }
        if (done) done(activated);
    });
}

ConfigInfo RemoteConfig::Info() {
    std::lock_guard<std::mutex> lock(RC().mutex);
    return RC().info;
}

// Remote values win over defaults: with default "5" and an activated "7" the answer is "7". An
// unknown key gives empty text with source Static.
ConfigValue RemoteConfig::GetValue(std::string_view key) {
    std::lock_guard<std::mutex> lock(RC().mutex);
    if (auto it = RC().active.find(key); it != RC().active.end())
        return {ConfigValueSource::Remote, it->second};
    if (auto it = RC().defaults.find(key); it != RC().defaults.end())
        return {ConfigValueSource::Default, it->second};
    return {};
}

// Steps still waiting in After are not removed; the raised generation makes them end silently, so
// their done is never called.
void RemoteConfig::Reset() {
    std::lock_guard<std::mutex> lock(RC().mutex);
    ++RC().generation;
    RC().defaults.clear();
    RC().active.clear();
    RC().fetched.reset();
    RC().info = ConfigInfo{};
    RC().everFetched = false;
}

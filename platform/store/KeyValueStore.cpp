/*
 * Holds the value helpers, a sorted in-memory store, and the Prefs layer that stands before
 * whichever store is installed. A set goes through WriteNow to Put and the store at once, gathers
 * in batch inside a Together, or, for a float set Soon, stays in waiting until Tick or another
 * Commit. What the store refuses moves to unsaved and is tried again later. Reads look through
 * these lists before the store, so callers see their own sets at once. It all shares one
 * PrefsState, which has no lock.
 */
#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "platform/Log.h"
#include "platform/Time.h"

std::string StoreValue::ToText() const {
    switch (type) {
        case StoreType::Int:
            return std::to_string(i);
        case StoreType::Float: {
            char buf[32];
            // Nine significant digits are enough to get the same 32-bit float back: 0.1f is
            // written as 0.100000001.
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
            return buf;
        }
        case StoreType::String:
            return s;
    }
    return {};
}

bool StoreValue::operator==(const StoreValue& o) const {
    if (type != o.type) return false;
    switch (type) {
        case StoreType::Int:
            return i == o.i;
        case StoreType::Float:
            return f == o.f;
        case StoreType::String:
            return s == o.s;
    }
    return false;
}

namespace {
// Gives the first entry whose key is not less than `key`: the match if there is one, else the
// place to insert it. It needs the vector sorted by key, and callers must still check the key they
// got.
auto Find(const std::vector<std::pair<std::string, StoreValue>>& v, std::string_view key) {
    return std::lower_bound(v.begin(), v.end(), key,
                            [](const auto& p, std::string_view k) { return p.first < k; });
}
}  // namespace

std::optional<StoreValue> MemoryStore::Get(std::string_view key) const {
    auto it = Find(values_, key);
    if (it == values_.end() || it->first != key) return std::nullopt;
    return it->second;
}

bool MemoryStore::Set(std::string_view key, const StoreValue& value) {
    auto it = Find(values_, key);
    if (it != values_.end() && it->first == key) {
        values_[static_cast<size_t>(it - values_.begin())].second = value;
    } else {
        // Inserting at the place Find gave keeps the vector sorted. The arithmetic turns Find's
        // const iterator into one that insert's neighbours in this class can also use for changes.
        values_.insert(values_.begin() + (it - values_.begin()), {std::string(key), value});
    }
    return true;
}

bool MemoryStore::Delete(std::string_view key) {
    auto it = Find(values_, key);
    // Deleting a key that is not there counts as success.
    if (it != values_.end() && it->first == key) values_.erase(values_.begin() + (it - values_.begin()));
    return true;
}

bool MemoryStore::DeleteAll() {
    values_.clear();
    return true;
}

bool MemoryStore::Flush() {
    ++flushCount_;
    return true;
}

std::vector<std::pair<std::string, StoreValue>> MemoryStore::All() const { return values_; }

bool KeyValueStore::SetMany(const std::vector<std::pair<std::string, StoreValue>>& values) {
    bool ok = true;
    // Set stands before `&& ok` so that it still runs after an earlier failure; the other way
    // round, the first refusal would skip the rest.
    for (const auto& [key, value] : values) ok = Set(key, value) && ok;
    return ok;
}

bool KeyValueStore::Apply(const std::vector<StoreChange>& changes) {
    bool ok = true;
    // An empty value means delete. This loop is not all or nothing: changes after a refused one
    // still go in, and the result is false if any was refused.
    for (const auto& [key, value] : changes) ok = (value ? Set(key, *value) : Delete(key)) && ok;
    return ok;
}

namespace {
struct PrefsState {
    // A memory store from the start, so Prefs works before Install is called.
    std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    // Values set Soon, not yet written, in the order first set.
    std::vector<std::pair<std::string, StoreValue>> waiting;
    // When the first value entered an empty waiting list. Later sets do not move it, so a value
    // that changes all the time is still written.
    double waitingSince = 0;
    // Sets made inside a Prefs::Together, written as one when it ends.
    bool batching = false;
    std::vector<std::pair<std::string, StoreValue>> batch;
    // Changes the store refused, in order, with everything set after them:
    // tried again as one write at the next flush.
    std::vector<StoreChange> unsaved;
    double lastAttempt = 0;
    std::string problem;
    bool told = false;
    // The store is not a save file: what it takes is lost at exit.
    bool notSaving = false;
    // Counts writes, not keys: a batch of five changes adds one.
    long long notSavingWrites = 0;
    // Real times of the writes within the last second.
    std::deque<double> lastSecond;
    Prefs::WriteStats stats;

    // Called for each attempt, refused or not. The window leaves out its far end: with writes at
    // 10.0, 10.4 and 11.0, the last one drops 10.0 and counts two.
    void Wrote() {
        const double now = Time::realtimeAsDouble;
        ++stats.total;
        if (notSaving) ++notSavingWrites;
        lastSecond.push_back(now);
        while (!lastSecond.empty() && lastSecond.front() <= now - 1.0) lastSecond.pop_front();
        stats.maxPerSecond = std::max(stats.maxPerSecond, static_cast<int>(lastSecond.size()));
    }
    void Tell(const std::string& why) {
        problem = why;
        // One error line per installed store; later reasons only replace the text in problem.
        if (told) return;
        told = true;
        Debug::LogError("progress cannot be saved: " + why +
                        "; the game goes on and keeps trying to save what changed");
    }
    // One write of these changes, or, while earlier ones wait, in line behind them.
    void Put(std::vector<StoreChange> changes) {
        if (changes.empty()) return;
        // Order matters here: if coins=5 was refused and coins=7 went straight to the store, the
        // retry would put 5 back over it. In line, 5 is applied first and 7 last.
        if (!unsaved.empty()) {
            for (auto& c : changes) unsaved.push_back(std::move(c));
            return;
        }
        bool ok = false;
        if (changes.size() == 1)
            ok = changes[0].second ? store->Set(changes[0].first, *changes[0].second)
                                   : store->Delete(changes[0].first);
        else
            ok = store->Apply(changes);
        Wrote();
        if (ok) return;
        // The whole group is kept, since the result does not tell which changes went in. Setting
        // or deleting the same key again does no harm.
        unsaved = std::move(changes);
        lastAttempt = Time::realtimeAsDouble;
        Tell(store->lastError().empty() ? "the save refused a write" : store->lastError());
    }
    // The refused changes once more, as one write.
    bool Retry() {
        if (unsaved.empty()) return true;
        lastAttempt = Time::realtimeAsDouble;
        const bool ok = store->Apply(unsaved);
        Wrote();
        if (!ok) {
            problem = store->lastError().empty() ? "the save refused a write" : store->lastError();
            return false;
        }
        unsaved.clear();
        // A store that is not a save file may accept the changes, but they are still lost at exit,
        // so the problem stays.
        if (!notSaving) {
            problem.clear();
            Debug::Log("store: the changes that waited are saved now");
        }
        return true;
    }
    void Commit() {
        // Older refused changes go first. If they are refused again, Put lines the waiting ones up
        // behind them.
        Retry();
        if (waiting.empty()) return;
        std::vector<StoreChange> changes;
        for (auto& [k, v] : waiting) changes.emplace_back(std::move(k), std::move(v));
        waiting.clear();
        Put(std::move(changes));
    }
    const StoreValue* Waiting(std::string_view key) const {
        for (const auto& [k, v] : waiting)
            if (k == key) return &v;
        return nullptr;
    }
    const StoreChange* Unsaved(std::string_view key) const {
        // Searched from the back because a key can be in the list more than once, and its last
        // change is the one that will stand.
        for (auto it = unsaved.rbegin(); it != unsaved.rend(); ++it)
            if (it->first == key) return &*it;
        return nullptr;
    }
    void Forget(std::string_view key) {
        std::erase_if(waiting, [&](const auto& kv) { return kv.first == key; });
    }
    // The game exits without a last Save: what waits still goes in.
    ~PrefsState() { Commit(); }
};

PrefsState& State() {
    static PrefsState state;
    return state;
}

// What the store holds for `key` once the refused changes are in.
std::optional<StoreValue> Stored(std::string_view key) {
    PrefsState& st = State();
    // A delete still in line gives an empty value here, and must not fall through to the store,
    // which may still hold the key.
    if (const StoreChange* c = st.Unsaved(key)) return c->second;
    return st.store->Get(key);
}

std::optional<StoreValue> Read(std::string_view key) {
    PrefsState& st = State();
    // A key found in waiting was set after any batch or unsaved entry for it, since WriteNow and
    // DeleteKey take the key out of waiting.
    if (const StoreValue* v = st.Waiting(key)) return *v;
    for (auto it = st.batch.rbegin(); it != st.batch.rend(); ++it)
        if (it->first == key) return it->second;
    return Stored(key);
}

// Bit for bit, so -0 over 0 (or a NaN) is still written.
bool SameSaved(const StoreValue& a, const StoreValue& b) {
    if (a.type != b.type) return false;
    if (a.type != StoreType::Float) return a == b;
    return std::memcmp(&a.f, &b.f, sizeof a.f) == 0;
}

void WriteNow(std::string_view key, const StoreValue& value) {
    PrefsState& st = State();
    // Must be read before Forget, which removes the entry it looks for.
    const bool waited = st.Waiting(key) != nullptr;
    st.Forget(key);  // a later set wins over a waiting one
    if (st.batching) {
        // The batch holds a key once: a second set replaces the value and keeps the first one's
        // place.
        for (auto& [k, v] : st.batch)
            if (k == key) {
                v = value;
                return;
            }
        st.batch.emplace_back(std::string(key), value);
        return;
    }
    // Compared with Stored and not the bare store, so a value already in line after a refusal is
    // not queued twice.
    if (!waited)
        if (auto stored = Stored(key); stored && SameSaved(*stored, value)) return;  // saved as it is
    std::vector<StoreChange> one;
    one.emplace_back(std::string(key), value);
    st.Put(std::move(one));
}
}  // namespace

void Prefs::Install(std::unique_ptr<KeyValueStore> store) {
    PrefsState& st = State();
    st.Commit();  // what waits belongs to the store it was set in
    st.store = store ? std::move(store) : std::make_unique<MemoryStore>();
    // What the old store refused even in that last try is dropped, not carried into the new one.
    st.unsaved.clear();
    st.problem.clear();
    st.told = false;
    st.notSaving = false;
    st.notSavingWrites = 0;
    st.lastSecond.clear();
    st.stats = {};
}

// The reference is good until the next Install, which destroys the store it refers to.
KeyValueStore& Prefs::Current() {
    // Whoever reads the store itself sees what waits too.
    State().Commit();
    return *State().store;
}

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto v = Read(key);
    // No conversion between types: a key saved as a float gives the default here, even if it holds
    // 3.0.
    return v && v->type == StoreType::Int ? v->i : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = Read(key);
    return v && v->type == StoreType::Float ? v->f : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Read(key);
    return v && v->type == StoreType::String ? v->s : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { WriteNow(key, StoreValue::Int(value)); }

void Prefs::SetFloat(std::string_view key, float value, Write when) {
    if (when == Write::Now) {
        WriteNow(key, StoreValue::Float(value));
        return;
    }
    PrefsState& st = State();
    // Replaced in place without touching waitingSince: sets at 10.0, 10.1 and 10.2 make one write,
    // timed from 10.0, with the last value.
    for (auto& [k, v] : st.waiting)
        if (k == key) {
            v = StoreValue::Float(value);
            return;
        }
    if (st.waiting.empty()) st.waitingSince = Time::realtimeAsDouble;
    st.waiting.emplace_back(std::string(key), StoreValue::Float(value));
}

void Prefs::SetString(std::string_view key, std::string_view value) {
    WriteNow(key, StoreValue::String(std::string(value)));
}

// True for a value not yet written, and false for a key whose delete is still in line.
bool Prefs::HasKey(std::string_view key) { return Read(key).has_value(); }

void Prefs::DeleteKey(std::string_view key) {
    PrefsState& st = State();
    st.Forget(key);
    // Left in the batch, the value would be written back when the Together ends.
    std::erase_if(st.batch, [&](const auto& kv) { return kv.first == key; });
    std::vector<StoreChange> one;
    one.emplace_back(std::string(key), std::nullopt);
    st.Put(std::move(one));
}

void Prefs::DeleteAll() {
    PrefsState& st = State();
    st.waiting.clear();
    st.batch.clear();
    // These changes came before the delete; a later retry would bring their keys back.
    st.unsaved.clear();
    if (!st.store->DeleteAll()) st.Tell(st.store->lastError());
    st.Wrote();
}

void Prefs::Save() {
    PrefsState& st = State();
    // Before Flush, so that the waiting values are in the store when it flushes.
    st.Commit();
    st.store->Flush();
}

void Prefs::Commit() { State().Commit(); }

void Prefs::Tick(double realTime) {
    PrefsState& st = State();
    // realTime must come from the same clock as Time::realtimeAsDouble, which stamped both start
    // times. The 1e-9 keeps a rounding error from putting the write off to a later call.
    if (!st.unsaved.empty() && realTime - st.lastAttempt + 1e-9 >= kRetrySeconds) st.Retry();
    if (!st.waiting.empty() && realTime - st.waitingSince + 1e-9 >= kSoonSeconds) st.Commit();
}

Prefs::WriteStats Prefs::writeStats() { return State().stats; }

std::string Prefs::saveProblem() { return State().problem; }

long long Prefs::unsavedChanges() {
    // Counts entries, so a key in line twice counts twice; to these it adds the writes taken by a
    // store that keeps nothing.
    const PrefsState& st = State();
    return static_cast<long long>(st.unsaved.size()) + st.notSavingWrites;
}

void Prefs::NotSaving(const std::string& why) {
    PrefsState& st = State();
    // Install clears this flag, so the call has to come after the Install it speaks of; writes
    // made before it are not counted.
    st.notSaving = true;
    st.Tell(why);
}

// outer_ notes whether a Together was already open. A nested one then does nothing at its end, and
// the outermost writes the whole batch.
Prefs::Together::Together() : outer_(State().batching) { State().batching = true; }

Prefs::Together::~Together() {
    if (outer_) return;
    PrefsState& st = State();
    st.batching = false;
    if (st.batch.empty()) return;
    std::vector<StoreChange> changes;
    for (auto& [k, v] : st.batch) changes.emplace_back(std::move(k), std::move(v));
    st.batch.clear();
    // Batching is off and the list empty by now, so the changes go out as one write, or line up
    // behind refused ones.
    st.Put(std::move(changes));
}

#pragma once
// The persistent key-value store: int, float and string values by text key.
// A missing key is distinct from a stored 0 (HasKey).
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

enum class StoreType { Int = 0, Float = 1, String = 2 };

struct StoreValue {
    StoreType type = StoreType::Int;
    int i = 0;
    float f = 0;
    std::string s;

    static StoreValue Int(int v) { return {StoreType::Int, v, 0, {}}; }
    static StoreValue Float(float v) { return {StoreType::Float, 0, v, {}}; }
    static StoreValue String(std::string v) { return {StoreType::String, 0, 0, std::move(v)}; }
    std::string ToText() const;
    bool operator==(const StoreValue& o) const;
};

// One change to the store: a value to set, or none to delete the key.
using StoreChange = std::pair<std::string, std::optional<StoreValue>>;

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<StoreValue> Get(std::string_view key) const = 0;
    // False (with an error line) when the value could not be written.
    virtual bool Set(std::string_view key, const StoreValue& value) = 0;
    // Several values as one write (one transaction where the store has them).
    virtual bool SetMany(const std::vector<std::pair<std::string, StoreValue>>& values);
    // Sets and deletes in order, as one write (one transaction where the store has them).
    virtual bool Apply(const std::vector<StoreChange>& changes);
    virtual bool Delete(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Makes every set so far survive a crash of the machine.
    virtual bool Flush() = 0;
    // Every key and value, sorted by key.
    virtual std::vector<std::pair<std::string, StoreValue>> All() const = 0;

    int flushCount() const { return flushCount_; }
    // Why the last write that failed failed ("" when none has).
    const std::string& lastError() const { return lastError_; }

protected:
    int flushCount_ = 0;
    std::string lastError_;
};

// For tests and for runs that must not touch the disk.
class MemoryStore : public KeyValueStore {
public:
    std::optional<StoreValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const StoreValue& value) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Flush() override;
    std::vector<std::pair<std::string, StoreValue>> All() const override;

private:
    std::vector<std::pair<std::string, StoreValue>> values_;  // sorted by key
};

// The game's view of the store: static typed access to the installed store.
// A read of a missing key, or of a key holding another type, gives the default.
//
// A set is written at once, so what the player was given (coins, gems, a
// car, an unlocked level) survives a crash from that moment on; a set of the
// value already saved writes nothing. A value set
// `Soon` (a figure that changes every frame, such as the odometer) is read
// back at once but written together with whatever else waits, at most every
// kSoonSeconds of real time (Tick), at Save, at a scene change and when the
// store is replaced or the game exits: a crash loses at most that much of it.
//
// A write the store refuses (a read-only or full disk, an I/O error, another
// writer) is not dropped: it reads back as set, waits with everything set
// after it, and is tried again, as one write, at the next flush (Save,
// Commit, a scene change, and every kRetrySeconds from Tick). The first
// failure is one error line; saveProblem() says why while it lasts.
class Prefs {
public:
    enum class Write { Now, Soon };
    static constexpr double kSoonSeconds = 0.4;
    static constexpr double kRetrySeconds = 1.0;

    static void Install(std::unique_ptr<KeyValueStore> store);
    static KeyValueStore& Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value, Write when = Write::Now);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // What waits, written now, then made to survive a crash of the machine.
    static void Save();
    // Writes what waits (a scene change does this).
    static void Commit();
    // Once a frame: writes what waits once it has waited kSoonSeconds.
    static void Tick(double realTime);

    // Sets made while one of these lives are written together, as one write,
    // when it goes (what sets several keys at once: the start of a drive).
    class Together {
    public:
        Together();
        ~Together();
        Together(const Together&) = delete;
        Together& operator=(const Together&) = delete;

    private:
        bool outer_;
    };

    // Writes that reached the store since the store was installed, and the
    // most that fell within any one second of real time.
    struct WriteStats {
        long long total = 0;
        int maxPerSecond = 0;
    };
    static WriteStats writeStats();

    // Why progress is not being saved now ("" while it is): a write failed
    // and waits to be tried again, or the store is not the save file
    // (NotSaving).
    static std::string saveProblem();
    // Changes made since the store was installed that are not in it: the
    // failed writes still waiting, or every write of a store that is not a
    // save file.
    static long long unsavedChanges();
    // The installed store keeps nothing past the run (the save file could
    // not be opened): tells the player once, and counts every write as unsaved.
    static void NotSaving(const std::string& why);
};

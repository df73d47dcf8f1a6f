#pragma once
// The persistent key-value store: int, float and string values by text key.
// A missing key is distinct from a stored 0 (HasKey).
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

class KeyValueStore {
public:
    virtual ~KeyValueStore() = default;
    virtual std::optional<StoreValue> Get(std::string_view key) const = 0;
    // False (with an error line) when the value could not be written.
    virtual bool Set(std::string_view key, const StoreValue& value) = 0;
    virtual bool Delete(std::string_view key) = 0;
    virtual bool DeleteAll() = 0;
    // Makes every set so far survive a crash of the machine.
    virtual bool Flush() = 0;
    // Every key and value, sorted by key.
    virtual std::vector<std::pair<std::string, StoreValue>> All() const = 0;

    int flushCount() const { return flushCount_; }

protected:
    int flushCount_ = 0;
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
class Prefs {
public:
    static void Install(std::unique_ptr<KeyValueStore> store);
    static KeyValueStore& Current();

    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();
};

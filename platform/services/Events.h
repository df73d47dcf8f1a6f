#pragma once
// The analytics sink: every report of an outside service becomes one JSON line
// in <data dir>/events.jsonl and one record in memory (what tests read).
#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

// One parameter value: text, number, whole number or flag.
struct EventParam {
    std::variant<std::string, double, int64_t, bool> value;

    EventParam(std::string v) : value(std::move(v)) {}
    EventParam(std::string_view v) : value(std::string(v)) {}
    EventParam(const char* v) : value(std::string(v ? v : "")) {}
    EventParam(double v) : value(v) {}
    EventParam(float v) : value(static_cast<double>(v)) {}
    EventParam(bool v) : value(v) {}
    template <std::integral T>
    requires(!std::same_as<T, bool>) EventParam(T v) : value(static_cast<int64_t>(v)) {}
    // Any other pointer would quietly turn into a flag.
    template <class T>
    EventParam(T*) = delete;

    template <class T>
    const T* If() const {
        return std::get_if<T>(&value);
    }
    bool operator==(const EventParam&) const = default;
};

// Parameters in the order the caller gave them.
using EventParams = std::vector<std::pair<std::string, EventParam>>;

struct EventRecord {
    double t = 0;  // real seconds since start
    std::string service;
    std::string kind;
    std::string name;
    EventParams params;

    const EventParam* Param(std::string_view key) const;
};

class Events {
public:
    // service: "firebase", "gameanalytics", "appmetrica", "adjust", "bytebrew", "review";
    // kind: "event", "progression", "design", "ad", "revenue", "property", "attribution", ...
    // Nothing reaches the disk while Paths::DataDir() is empty. Callable from any thread.
    static void Record(std::string_view service, std::string_view kind, std::string_view name,
                       EventParams params = {});

    // Read these on the main thread. Memory keeps the newest records only
    // (kMemoryLimit); Count() counts every record since the last Clear.
    static const std::vector<EventRecord>& All();
    static int64_t Count();
    static void Clear();
    // The first record of that service and name, or null.
    static const EventRecord* Find(std::string_view service, std::string_view name);
    // The line Record writes for a record (without the newline).
    static std::string ToJsonLine(const EventRecord& record);
    // Forget everything and close the file (the next record reopens it).
    static void Reset();

    static constexpr size_t kMemoryLimit = 100000;
};

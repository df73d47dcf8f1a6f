/*
 * Turns each report into a record and a JSON line, then appends the line to the file and the
 * record to memory under one mutex. The first write for a data dir opens its file, and a change of
 * data dir switches files. All and Find hand out memory owned by the sink, so what they return
 * must not be kept across a later Record, Clear or Reset.
 */
#include "platform/services/Events.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <nlohmann/json.hpp>

#include "platform/Log.h"
#include "platform/Paths.h"
#include "platform/Time.h"

namespace {
struct Sink {
    std::mutex mutex;
    std::vector<EventRecord> records;
    int64_t count = 0;
    std::FILE* file = nullptr;
    std::string fileDir;    // the data dir `file` belongs to
    // Remembered so that a failed open is tried and logged once, not again for every event.
    std::string failedDir;  // a data dir whose file could not be opened
    ~Sink() { Close(); }
    void Close() {
        if (file) std::fclose(file);
        file = nullptr;
        fileDir.clear();
        failedDir.clear();
    }
};

Sink& S() {
    static Sink sink;
    return sink;
}

// Opened once per data dir; every line is flushed so a crash loses nothing.
void WriteLine(Sink& s, const std::string& dir, const std::string& line) {
    if (s.file && s.fileDir != dir) s.Close();
    if (!s.file) {
        if (s.failedDir == dir) return;
        std::string path = dir + "/events.jsonl";
        // Never through a link: it could point the appends at any file the player can write.
        const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0644);
        s.file = fd >= 0 ? ::fdopen(fd, "a") : nullptr;
        // fdopen takes over the descriptor only when it succeeds; after a failure it is still ours
        // to close.
        if (!s.file && fd >= 0) ::close(fd);
        if (!s.file) {
            s.failedDir = dir;
            Debug::LogError("events: cannot open " + path + " for appending (" + std::strerror(errno) +
                            "); events are kept in memory only");
            return;
        }
        s.fileDir = dir;
    }
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fputc('\n', s.file);
    std::fflush(s.file);
}
}  // namespace

const EventParam* EventRecord::Param(std::string_view key) const {
    for (auto& [k, v] : params)
        if (k == key) return &v;
    return nullptr;
}

std::string Events::ToJsonLine(const EventRecord& r) {
    using nlohmann::ordered_json;
    // Starting from object() writes {} rather than null when there are no parameters. A name given
    // twice keeps its first place in the line but its last value, while Param finds the first.
    ordered_json params = ordered_json::object();
    for (const auto& entry : r.params)
        std::visit([&](const auto& v) { params[entry.first] = v; }, entry.second.value);
    ordered_json line = ordered_json::object();
    line["t"] = r.t;
    line["service"] = r.service;
    line["kind"] = r.kind;
    line["name"] = r.name;
    line["params"] = std::move(params);
    // Bytes that are not UTF-8 become U+FFFD rather than a broken line.
    return line.dump(-1, ' ', false, ordered_json::error_handler_t::replace);
}

void Events::Record(std::string_view service, std::string_view kind, std::string_view name,
                    EventParams params) {
    EventRecord r{Time::realtimeAsDouble, std::string(service), std::string(kind), std::string(name),
                  std::move(params)};
    // Formatted before the lock is taken, so other threads wait only for the write.
    std::string line = ToJsonLine(r);
    Sink& s = S();
    std::lock_guard<std::mutex> lock(s.mutex);
    const std::string& dir = Paths::DataDir();
    if (!dir.empty()) WriteLine(s, dir, line);
    // At 100000 records the oldest 50000 go in one step, so the costly shift of the rest is not
    // repeated for each new record. The count is left alone and goes on growing.
    if (s.records.size() >= kMemoryLimit)
        s.records.erase(s.records.begin(), s.records.begin() + static_cast<std::ptrdiff_t>(kMemoryLimit / 2));
    s.records.push_back(std::move(r));
    ++s.count;
}

const std::vector<EventRecord>& Events::All() { return S().records; }

int64_t Events::Count() {
    std::lock_guard<std::mutex> lock(S().mutex);
    return S().count;
}

// Touches memory only: the file stays open and keeps its lines.
void Events::Clear() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().records.clear();
    S().count = 0;
}

const EventRecord* Events::Find(std::string_view service, std::string_view name) {
    for (auto& r : S().records)
        if (r.service == service && r.name == name) return &r;
    return nullptr;
}

// Closing also forgets a failed data dir, so the next record tries to open its file again. Lines
// already written stay, as the file is opened for appending.
void Events::Reset() {
    std::lock_guard<std::mutex> lock(S().mutex);
    S().records.clear();
    S().count = 0;
    S().Close();
}

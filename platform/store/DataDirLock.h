#pragma once
// One game at a time per data directory: an advisory lock (flock) on
// "<dir>/dentworks.lock", held for as long as this object lives. The game
// holds it exclusively and writes its process id into the file; the prefs
// commands take it too, reading ones shared.
#include <memory>
#include <string>

class DataDirLock {
public:
    enum class Mode { Exclusive, Shared };
    static constexpr const char* kFileName = "dentworks.lock";

    // Takes the lock, trying for up to `waitSeconds`. Null, with `error` set
    // to one line, when another holds it or the file cannot be made. With
    // `create` false a missing lock file (nobody ever held it) gives a lock
    // that holds nothing, and nothing is created.
    static std::unique_ptr<DataDirLock> Take(const std::string& dir, Mode mode, double waitSeconds,
                                             std::string* error, bool create = true);
    ~DataDirLock();
    DataDirLock(const DataDirLock&) = delete;
    DataDirLock& operator=(const DataDirLock&) = delete;

private:
    explicit DataDirLock(int fd) : fd_(fd) {}
    int fd_ = -1;
};

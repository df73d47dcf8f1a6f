#pragma once
// The save file: one SQLite database in WAL mode. Every set is its own
// committed transaction, so it survives a crash of the process; Flush makes
// everything so far survive a crash of the machine. A file that cannot be
// read is moved aside (never overwritten) and the game starts with defaults.
#include <memory>
#include <string>

#include "platform/store/KeyValueStore.h"

struct sqlite3;
struct sqlite3_stmt;

class SqliteStore : public KeyValueStore {
public:
    // Opens or creates the database at `path` (its folder is created).
    // A corrupt or unreadable file is renamed to "<path>.corrupt-<time>" with
    // an error line, and a fresh file takes its place. Null, with `error` set,
    // only when no usable file can be had at all.
    static std::unique_ptr<SqliteStore> Open(const std::string& path, std::string* error = nullptr);
    ~SqliteStore() override;

    std::optional<StoreValue> Get(std::string_view key) const override;
    bool Set(std::string_view key, const StoreValue& value) override;
    // In one transaction: all of them or, on a failure, none.
    bool SetMany(const std::vector<std::pair<std::string, StoreValue>>& values) override;
    bool Apply(const std::vector<StoreChange>& changes) override;
    bool Delete(std::string_view key) override;
    bool DeleteAll() override;
    bool Flush() override;
    std::vector<std::pair<std::string, StoreValue>> All() const override;

    const std::string& path() const { return path_; }
    // Where a bad file was moved when this store was opened ("" when none).
    const std::string& movedAsidePath() const { return movedAside_; }
    // PRAGMA integrity_check says "ok".
    bool IntegrityOk() const;

private:
    SqliteStore() = default;
    // Opens path_ and readies it; on failure closes again. `unreadable` tells
    // a bad file (to be moved aside) from a failure of the machine or lock.
    bool TryOpen(std::string* reason, bool* unreadable);
    void Close();
    // Logs a failed write and keeps its reason for lastError().
    bool Failed(const std::string& what, int rc);
    bool Transaction(const std::vector<StoreChange>& changes);
    bool SetOne(std::string_view key, const StoreValue& value);
    bool DeleteOne(std::string_view key);

    sqlite3* db_ = nullptr;
    std::string path_;
    std::string movedAside_;
    mutable sqlite3_stmt* get_ = nullptr;
    mutable sqlite3_stmt* all_ = nullptr;
    sqlite3_stmt* set_ = nullptr;
    sqlite3_stmt* del_ = nullptr;
    sqlite3_stmt* clear_ = nullptr;
    bool wal_ = false;
    bool folderSynced_ = false;
};

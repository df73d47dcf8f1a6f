/*
 * Keeps typed values by text key in one SQLite table, prefs, over a single connection. Open hands
 * the file to TryOpen, which checks it before writing to it and then prepares the statements that
 * later calls reuse. When the file itself is bad, MoveAside renames it and TryOpen runs once more
 * on a fresh one. Single sets and deletes commit on their own, while SetMany and Apply run the
 * same SetOne and DeleteOne steps inside Transaction. The prepared statements are shared state, so
 * each call resets its statement before the next use, and Flush adds durability on top of the
 * commits.
 */
#include "platform/store/SqliteStore.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <strings.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <iterator>
#include <limits>
#include <vector>

#include "platform/Log.h"

namespace fs = std::filesystem;

namespace {

// Opening may wait for another connection; a write in play must not stall
// the frame for long: a refused write waits and is tried again later.
constexpr int kOpenBusyTimeoutMs = 5000;
constexpr int kBusyTimeoutMs = 250;

// Resets a kept statement however the call leaves it, so it never holds a
// read lock or points at the caller's key.
struct StmtReset {
    sqlite3_stmt* stmt;
    // Callers return Failed(...) while this guard is alive, so the error text is built before the
    // reset runs.
    ~StmtReset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
    }
};

// The connection reports extended codes, which carry the primary code in the low byte. For example
// 267 & 0xff is 11, SQLITE_CORRUPT, so a detailed corruption code still counts as unreadable.
bool IsUnreadableCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

// With a connection, the text describes its most recent call, so this must run before any other
// call on db. Without one, only the general text for rc is available.
std::string Describe(sqlite3* db, int rc) {
    std::string text = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    return text + " (code " + std::to_string(rc) + ")";
}

// The first row's first column of a pragma, and how the statement ended.
int QueryText(sqlite3* db, const char* sql, std::string* out, int* rows = nullptr) {
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    int n = 0;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        // Only the first row is copied, but stepping goes on to the end, so the row count is
        // complete and an error after the first row is still returned.
        if (n++ == 0 && out) {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            *out = text ? text : "";
        }
    }
    if (rows) *rows = n;
    sqlite3_finalize(stmt);
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

// "ok" from quick_check or integrity_check; otherwise the first problem.
int RunCheck(sqlite3* db, const char* sql, std::string* problem) {
    std::string first;
    int rows = 0;
    int rc = QueryText(db, sql, &first, &rows);
    if (rc != SQLITE_OK) return rc;
    if (rows == 1 && first == "ok") return SQLITE_OK;
    if (problem) *problem = first.substr(0, 200);
    return SQLITE_CORRUPT;
}

// The prefs table as this class creates it, or a reason it is not.
bool TableShapeOk(sqlite3* db, std::string* reason) {
    struct Column {
        const char* name;
        const char* type;
        int notNull;
        int pk;
    };
    // Must match the CREATE TABLE in TryOpen, in the same column order. `value` is declared
    // without a type, hence the empty string, so SQLite stores an int, a double or text as it was
    // bound.
    static constexpr Column kExpected[] = {
        {"key", "TEXT", 0, 1}, {"type", "INTEGER", 1, 0}, {"value", "", 0, 0}};
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA table_info(prefs)", -1, &stmt, nullptr) != SQLITE_OK) {
        *reason = "could not read the prefs table's columns: " + std::string(sqlite3_errmsg(db));
        return false;
    }
    size_t n = 0;
    bool ok = true;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [&](int col) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, col));
            return std::string(t ? t : "");
        };
        if (n < std::size(kExpected)) {
            const Column& want = kExpected[n];
            // In table_info rows, column 1 is the name, 2 the declared type, 3 the not-null flag
            // and 5 the position in the primary key.
            if (strcasecmp(text(1).c_str(), want.name) != 0 || strcasecmp(text(2).c_str(), want.type) != 0 ||
                sqlite3_column_int(stmt, 3) != want.notNull || sqlite3_column_int(stmt, 5) != want.pk)
                ok = false;
        }
        // Counts columns past the expected three as well, so a table with a fourth column ends
        // with n = 4 and is refused below.
        ++n;
    }
    sqlite3_finalize(stmt);
    if (ok && n == std::size(kExpected)) return true;
    *reason = "the prefs table has the wrong columns";
    return false;
}

std::string TimeStamp() {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &local);
    return buf;
}

// Looks at the path itself and does not follow a link, so a dangling symbolic link still counts as
// a name in use.
bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(fs::symlink_status(path, ec));
}

// Renames without ever replacing what is at `to`; 0 or an errno.
int RenameNoReplace(const std::string& from, const std::string& to) {
#ifdef RENAME_NOREPLACE
    if (renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return 0;
    // These two codes mean the file system or the kernel lacks the no-replace flag, so the
    // fallback below is tried. Other errors, EEXIST among them, are final and go to the caller.
    if (errno != EINVAL && errno != ENOSYS) return errno;
#endif
    // Plain rename replaces an existing target, so the name is checked first.
    if (Exists(to)) return EEXIST;
    return std::rename(from.c_str(), to.c_str()) == 0 ? 0 : errno;
}

// A journal left beside the old file would be replayed into the fresh one,
// so it travels with the file.
constexpr const char* kCompanions[] = {"-wal", "-shm", "-journal"};

// Moves the file and its companions to "<path>.corrupt-<time>[-n]". Returns
// the new path, or "" with `error` set and everything left where it was.
std::string MoveAside(const std::string& path, std::string* error) {
    // The time is taken once, to the second, so two moves in the same second want the same name.
    // The loop then tries the base name, base-2, base-3 and so on up to base-999.
    const std::string base = path + ".corrupt-" + TimeStamp();
    for (int n = 1; n < 1000; ++n) {
        std::string target = n == 1 ? base : base + "-" + std::to_string(n);
        bool taken = Exists(target);
        // A name is usable only if its companion names are free too; otherwise an older log could
        // end up paired with this file.
        for (const char* c : kCompanions) taken = taken || Exists(target + c);
        if (taken) continue;
        int err = RenameNoReplace(path, target);
        // The name was taken between the check and the rename, so the next number is tried.
        if (err == EEXIST) continue;
        if (err != 0) {
            *error = "could not move it to " + target + ": " + std::strerror(err);
            return {};
        }
        // Remembers which companions have moved, so a failure can be undone. If "-shm" cannot be
        // moved after "-wal" was, "-wal" goes back first and then the main file, which keeps the
        // database and its log together.
        std::vector<const char*> moved;
        for (const char* c : kCompanions) {
            if (!Exists(path + c)) continue;
            err = RenameNoReplace(path + c, target + c);
            if (err != 0) {
                *error = "could not move " + path + c + " to " + target + c + ": " + std::strerror(err);
                for (const char* m : moved) RenameNoReplace(target + m, path + m);
                RenameNoReplace(target, path);
                return {};
            }
            moved.push_back(c);
        }
        return target;
    }
    *error = "no free name beside it to move it to";
    return {};
}

// Expects the value in the column right after the type: typeCol is 0 for the get_ statement and 1
// for all_, where the key comes first.
std::optional<StoreValue> ReadValue(sqlite3_stmt* stmt, int typeCol) {
    int valueCol = typeCol + 1;
    switch (sqlite3_column_int(stmt, typeCol)) {
        case static_cast<int>(StoreType::Int): {
            sqlite3_int64 v = sqlite3_column_int64(stmt, valueCol);
            // The column can hold 64-bit integers, so a stored 3000000000 reads as 2147483647 and
            // does not wrap to a negative number.
            v = std::clamp<sqlite3_int64>(v, std::numeric_limits<int>::min(),
                                          std::numeric_limits<int>::max());
            return StoreValue::Int(static_cast<int>(v));
        }
        case static_cast<int>(StoreType::Float):
            // SQLite keeps NaN as NULL.
            if (sqlite3_column_type(stmt, valueCol) == SQLITE_NULL)
                return StoreValue::Float(std::numeric_limits<float>::quiet_NaN());
            return StoreValue::Float(static_cast<float>(sqlite3_column_double(stmt, valueCol)));
        case static_cast<int>(StoreType::String): {
            auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, valueCol));
            // Asked for after the text, so it is the length of that UTF-8 form. Using the length
            // keeps any zero bytes inside the string.
            int bytes = sqlite3_column_bytes(stmt, valueCol);
            return StoreValue::String(text ? std::string(text, static_cast<size_t>(bytes)) : std::string());
        }
    }
    return std::nullopt;  // a type this build does not know
}

void BindKey(sqlite3_stmt* stmt, std::string_view key) {
    // The key outlives the step; StmtReset drops the binding after. A null
    // pointer would bind SQL NULL, which the primary key lets through twice.
    sqlite3_bind_text(stmt, 1, key.data() ? key.data() : "", static_cast<int>(key.size()), SQLITE_STATIC);
}

}  // namespace

// Tries the file at most twice: once as found and, only if its content is the problem, once more
// after it has been moved aside. Every failure goes through `fail`, which logs the message, copies
// it to `error` and returns null.
std::unique_ptr<SqliteStore> SqliteStore::Open(const std::string& path, std::string* error) {
    auto fail = [&](const std::string& why) {
        std::string msg = "store: cannot use save file " + path + ": " + why;
        Debug::LogError(msg);
        if (error) *error = msg;
        return std::unique_ptr<SqliteStore>();
    };

    fs::path folder = fs::path(path).parent_path();
    if (!folder.empty()) {
        std::error_code ec;
        fs::create_directories(folder, ec);
        if (ec) return fail("could not create folder " + folder.string() + ": " + ec.message());
    }

    // A link could point the game's writes at any file the player can write.
    std::error_code linkEc;
    if (fs::is_symlink(fs::symlink_status(path, linkEc)))
        return fail("it is a symbolic link, and the save is never written through one");

    std::unique_ptr<SqliteStore> store(new SqliteStore());
    store->path_ = path;
    std::string reason;
    bool unreadable = false;
    if (store->TryOpen(&reason, &unreadable)) return store;
    // Locks, permissions and I/O failures say nothing about the file: leave it.
    if (!unreadable) return fail(reason);

    std::string moveError;
    std::string moved = MoveAside(path, &moveError);
    if (moved.empty()) return fail(reason + "; " + moveError + "; it was left untouched");
    Debug::LogError("store: could not read save file " + path + " (" + reason + "); moved it to " + moved +
                    " and starting with defaults");
    store->movedAside_ = moved;

    // The failed first attempt closed itself, leaving the connection and statements null, so the
    // same object can be opened again.
    if (!store->TryOpen(&reason, &unreadable)) return fail("a fresh file could not be made: " + reason);
    return store;
}

// The order matters: the content and schema checks come before the journal mode and table
// creation, which may write to the file. Every failure closes the connection first, so Open can
// rename the file with no handle of ours on it.
bool SqliteStore::TryOpen(std::string* reason, bool* unreadable) {
    *unreadable = false;
    int rc = sqlite3_open_v2(
        path_.c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_EXRESCODE | SQLITE_OPEN_NOFOLLOW, nullptr);
    // The reason is built before Close, because Describe reads the message from db_. This also
    // covers a failed open, where SQLite usually still hands back a handle that must be closed.
    auto failed = [&](const std::string& what, int code) {
        *reason = what + ": " + Describe(db_, code);
        *unreadable = IsUnreadableCode(code);
        Close();
        return false;
    };
    if (rc != SQLITE_OK) return failed("open failed", rc);
    sqlite3_busy_timeout(db_, kOpenBusyTimeoutMs);
    // Until the file is known good, closing must not checkpoint into it or
    // delete the log beside it: both may be all that is left of the save.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    std::string problem;
    // SQLite reads little or nothing of the file at open, so this is where a file that is not a
    // database, or is damaged, shows itself.
    rc = RunCheck(db_, "PRAGMA quick_check", &problem);
    if (rc != SQLITE_OK) {
        if (problem.empty()) return failed("could not read it", rc);
        *reason = "quick_check failed: " + problem;
        *unreadable = true;
        Close();
        return false;
    }

    std::string hasPrefs;
    int others = 0;
    rc = QueryText(db_, "SELECT count(*) FROM sqlite_master WHERE name = 'prefs' AND type = 'table'",
                   &hasPrefs);
    if (rc == SQLITE_OK) {
        std::string count;
        // Leaves out SQLite's own sqlite_ objects. A new, empty file gives 0 here and goes on to
        // have its table created, while one with objects but no prefs table is refused.
        rc = QueryText(db_, "SELECT count(*) FROM sqlite_master WHERE name NOT LIKE 'sqlite_%'", &count);
        others = std::atoi(count.c_str());
    }
    if (rc != SQLITE_OK) return failed("could not read the schema", rc);
    if (hasPrefs == "1") {
        if (!TableShapeOk(db_, reason)) {
            *unreadable = true;
            Close();
            return false;
        }
    } else if (others > 0) {
        // Someone else's database: writing our table into it would change it.
        *reason = "it is a database without a prefs table";
        *unreadable = true;
        Close();
        return false;
    }

    std::string mode;
    rc = QueryText(db_, "PRAGMA journal_mode=WAL", &mode);
    if (rc != SQLITE_OK) return failed("could not set the journal mode", rc);
    wal_ = strcasecmp(mode.c_str(), "wal") == 0;
    if (!wal_)
        Debug::LogWarning("store: " + path_ + " cannot use WAL here (journal mode " + mode +
                          "); every set will sync to disk");
    // Without WAL, NORMAL could lose the file to a power cut; FULL cannot.
    rc = sqlite3_exec(db_, wal_ ? "PRAGMA synchronous=NORMAL" : "PRAGMA synchronous=FULL", nullptr, nullptr,
                      nullptr);
    if (rc != SQLITE_OK) return failed("could not set synchronous", rc);

    // Does nothing for a file that already has the table. It must come before the statements
    // below, which cannot be prepared without it.
    rc = sqlite3_exec(db_,
                      "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY, type INTEGER NOT NULL, value)",
                      nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return failed("could not create the prefs table", rc);

    struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } const statements[] = {
        {&get_, "SELECT type, value FROM prefs WHERE key = ?1"},
        {&all_, "SELECT key, type, value FROM prefs ORDER BY key"},
        {&set_,
         "INSERT INTO prefs(key, type, value) VALUES(?1, ?2, ?3) "
         "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value"},
        {&del_, "DELETE FROM prefs WHERE key = ?1"},
        {&clear_, "DELETE FROM prefs"},
    };
    // If one of these fails, the handles not yet prepared are still null, and Close can finalize
    // those without effect.
    for (auto& s : statements) {
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) return failed("could not prepare a statement", rc);
    }
    // The file has passed its checks, so closing may again copy the log into it. From here on the
    // shorter lock wait applies.
    sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    sqlite3_busy_timeout(db_, kBusyTimeoutMs);
    return true;
}

// Statements are finalized first, because sqlite3_close refuses to close a connection that still
// has some. Setting everything to null makes a second call harmless, as when the destructor runs
// after a failed TryOpen.
void SqliteStore::Close() {
    for (sqlite3_stmt** s : {&get_, &all_, &set_, &del_, &clear_}) {
        sqlite3_finalize(*s);
        *s = nullptr;
    }
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

SqliteStore::~SqliteStore() { Close(); }

// The key is the primary key, so one step is enough: a row is the value and SQLITE_DONE means no
// such key. Other codes are logged and also give nullopt, so a caller cannot tell a failed read
// from a missing key by the result.
std::optional<StoreValue> SqliteStore::Get(std::string_view key) const {
    StmtReset reset{get_};
    BindKey(get_, key);
    int rc = sqlite3_step(get_);
    if (rc == SQLITE_ROW) return ReadValue(get_, 0);
    if (rc != SQLITE_DONE)
        Debug::LogError("store: could not read \"" + std::string(key) + "\" from " + path_ + ": " +
                        Describe(db_, rc));
    return std::nullopt;
}

// Call this before anything else touches db_, or the message may describe the later call. It
// returns false so that callers can return its result directly.
bool SqliteStore::Failed(const std::string& what, int rc) {
    lastError_ = what + ": " + Describe(db_, rc);
    Debug::LogError("store: " + lastError_);
    return false;
}

// Outside a transaction the step commits by itself; between BEGIN and COMMIT it becomes part of
// that write. The type is stored beside the value so that ReadValue knows how to read the column
// back.
bool SqliteStore::SetOne(std::string_view key, const StoreValue& value) {
    StmtReset reset{set_};
    BindKey(set_, key);
    sqlite3_bind_int(set_, 2, static_cast<int>(value.type));
    switch (value.type) {
        case StoreType::Int:
            sqlite3_bind_int(set_, 3, value.i);
            break;
        case StoreType::Float:
            // A double holds every float exactly.
            if (std::isnan(value.f))
                sqlite3_bind_null(set_, 3);
            else
                sqlite3_bind_double(set_, 3, static_cast<double>(value.f));
            break;
        case StoreType::String:
            sqlite3_bind_text(set_, 3, value.s.data(), static_cast<int>(value.s.size()), SQLITE_STATIC);
            break;
    }
    int rc = sqlite3_step(set_);
    if (rc == SQLITE_DONE) return true;
    return Failed("could not save \"" + std::string(key) + "\" to " + path_, rc);
}

// Deleting a key that is not there also ends in SQLITE_DONE and counts as success.
bool SqliteStore::DeleteOne(std::string_view key) {
    StmtReset reset{del_};
    BindKey(del_, key);
    int rc = sqlite3_step(del_);
    if (rc == SQLITE_DONE) return true;
    return Failed("could not delete \"" + std::string(key) + "\" from " + path_, rc);
}

bool SqliteStore::Set(std::string_view key, const StoreValue& value) { return SetOne(key, value); }

bool SqliteStore::Delete(std::string_view key) { return DeleteOne(key); }

bool SqliteStore::Transaction(const std::vector<StoreChange>& changes) {
    // IMMEDIATE takes the write lock at the start, so another writer is met here, before any
    // change has been made, and not partway through the list.
    int rc = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) return Failed("could not begin a write to " + path_, rc);
    // Changes apply in list order, so a later one for the same key wins: a set followed by a
    // delete leaves no key. The step that fails has already recorded its reason, so the rollback
    // cannot overwrite it.
    for (const auto& [key, value] : changes)
        if (!(value ? SetOne(key, *value) : DeleteOne(key))) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            return false;
        }
    rc = sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) return true;
    // Recorded before the rollback, which would replace the connection's error message.
    Failed("could not save to " + path_, rc);
    // A refused COMMIT can leave the transaction open, for example when the database is busy, and
    // the next BEGIN would then fail. Autocommit is off only while a transaction is open, so this
    // rolls back just in that case.
    if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
    return false;
}

bool SqliteStore::SetMany(const std::vector<std::pair<std::string, StoreValue>>& values) {
    std::vector<StoreChange> changes;
    changes.reserve(values.size());
    // Each value becomes a filled optional, so Transaction sees only sets and no deletes.
    for (const auto& [key, value] : values) changes.emplace_back(key, value);
    return Transaction(changes);
}

bool SqliteStore::Apply(const std::vector<StoreChange>& changes) { return Transaction(changes); }

bool SqliteStore::DeleteAll() {
    StmtReset reset{clear_};
    int rc = sqlite3_step(clear_);
    if (rc == SQLITE_DONE) return true;
    return Failed("could not clear " + path_, rc);
}

bool SqliteStore::Flush() {
    // Counts calls, including those that fail below.
    ++flushCount_;
    // Without WAL there is no log to copy, and synchronous=FULL has already synced each commit.
    if (wal_) {
        // FULL syncs the log, copies it into the file and syncs the file.
        int logFrames = 0, copied = 0;
        int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_FULL, &logFrames, &copied);
        if (rc != SQLITE_OK) {
            Debug::LogError("store: could not flush " + path_ + ": " + Describe(db_, rc));
            return false;
        }
    }
    if (!folderSynced_) {
        // A new file, or one moved aside, is durable only once its folder is.
        fs::path folder = fs::path(path_).parent_path();
        int fd = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            // Stays false when the sync fails, so the next Flush tries again; once it succeeds,
            // later flushes skip the folder.
            folderSynced_ = ::fsync(fd) == 0;
            ::close(fd);
        }
    }
    return true;
}

std::vector<std::pair<std::string, StoreValue>> SqliteStore::All() const {
    std::vector<std::pair<std::string, StoreValue>> out;
    StmtReset reset{all_};
    int rc;
    while ((rc = sqlite3_step(all_)) == SQLITE_ROW) {
        auto* key = reinterpret_cast<const char*>(sqlite3_column_text(all_, 0));
        int bytes = sqlite3_column_bytes(all_, 0);
        // A row whose type is unknown is left out of the list but stays in the table.
        if (auto value = ReadValue(all_, 1))
            out.emplace_back(std::string(key ? key : "", static_cast<size_t>(bytes)), std::move(*value));
    }
    // The rows read before an error are still returned, so after this line is logged the list may
    // be incomplete.
    if (rc != SQLITE_DONE) Debug::LogError("store: could not list " + path_ + ": " + Describe(db_, rc));
    return out;
}

// Runs the full check, which also compares indexes with their tables, unlike the quick_check done
// at opening. It takes longer on a large file and changes nothing.
bool SqliteStore::IntegrityOk() const {
    std::string problem;
    int rc = RunCheck(db_, "PRAGMA integrity_check", &problem);
    // An empty `problem` means the check itself could not run, so SQLite's own error is logged in
    // its place.
    if (rc != SQLITE_OK)
        Debug::LogError("store: integrity check of " + path_ +
                        " failed: " + (problem.empty() ? Describe(db_, rc) : problem));
    return rc == SQLITE_OK;
}

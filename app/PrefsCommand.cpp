/*
 * Carries out one list, get, set or delete on save.db in the data directory and returns an exit
 * code: 0 for success, 1 when the save cannot be locked, opened or changed or has no value for the
 * key, 2 for a bad value or action. The directory lock comes before the store is opened, shared
 * for reading and exclusive for writing, and both last until the function returns. PrefsManager
 * supplies the types and defaults of known keys.
 */
#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>

#include "core/PrefsManager.h"
#include "platform/store/DataDirLock.h"
#include "platform/store/SqliteStore.h"

namespace {
constexpr double kPrefsLockWaitSeconds = 2.0;

const char* TypeName(StoreType t) {
    switch (t) {
        case StoreType::Int:
            return "int";
        case StoreType::Float:
            return "float";
        case StoreType::String:
            return "string";
    }
    return "?";
}

StoreValue DefaultOf(const PrefsManager::KeyInfo& k) {
    switch (k.type) {
        case StoreType::Int:
            return StoreValue::Int(k.intDefault);
        case StoreType::Float:
            return StoreValue::Float(k.floatDefault);
        case StoreType::String:
            // A key listed without a default text gives an empty string, since a null pointer
            // cannot become one.
            return StoreValue::String(k.stringDefault ? k.stringDefault : "");
    }
    return {};
}

// One line a key: tabs, line breaks, backslashes and other control
// characters of a key or a value are written as escapes.
std::string Escaped(const std::string& text) {
    std::string out;
    for (char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                // The cast matters where char is signed: a UTF-8 byte such as 0xc3 would be
                // negative and count as below 0x20. As it is, such bytes pass through unchanged,
                // while 0x1b comes out as \x1b.
                if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\x%02x", static_cast<unsigned char>(c));
                    out += buf;
                } else {
                    out += c;
                }
        }
    }
    return out;
}

// The whole text has to be the number: "12a" stops at the a and fails, as do an empty text, a
// leading space or plus sign, and a value too large for int.
bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ParseFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    // from_chars also accepts "inf" and "nan", which isfinite turns away.
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && std::isfinite(out);
}
}  // namespace

int RunPrefsCommand(const Options& o) {
    std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    const std::string path = dir + "/save.db";
    const bool reading = o.prefsAction == "list" || o.prefsAction == "get";
    // Reading a save that is not there reads the defaults and creates nothing.
    std::error_code ec;
    // symlink_status does not follow a link, so a link at save.db with a missing target counts as
    // existing and is opened rather than read as defaults.
    const bool exists = std::filesystem::exists(std::filesystem::symlink_status(path, ec));
    // Locals are destroyed in reverse order, so the store goes before the lock is let go.
    std::unique_ptr<DataDirLock> lock;
    std::unique_ptr<SqliteStore> store;
    // Set and delete use `store` without a null check; they can because a writing action always
    // passes through here.
    if (!reading || exists) {
        // A running game holds the directory: wait a moment for it, then say so.
        std::string error;
        if (!reading) std::filesystem::create_directories(dir, ec);
        lock = DataDirLock::Take(dir, reading ? DataDirLock::Mode::Shared : DataDirLock::Mode::Exclusive,
                                 kPrefsLockWaitSeconds, &error, /*create=*/!reading);
        if (!lock) {
            std::fprintf(stderr, "dentworks: %s; try again once it has exited\n", error.c_str());
            return 1;
        }
        store = SqliteStore::Open(path, &error);
        if (!store) {
            std::fprintf(stderr, "dentworks: cannot open the save in %s: %s\n", dir.c_str(), error.c_str());
            return 1;
        }
    }
    const auto* known = PrefsManager::FindKey(o.prefsKey);

    if (o.prefsAction == "list") {
        // With no save the list is empty; defaults are not listed.
        if (!store) return 0;
        for (auto& [key, value] : store->All())
            std::cout << Escaped(key) << '\t' << TypeName(value.type) << '\t' << Escaped(value.ToText())
                      << '\n';
        return 0;
    }
    if (o.prefsAction == "get") {
        // A stored value wins over the default. The text is printed as it is, without the escapes
        // that list uses.
        if (auto v = store ? store->Get(o.prefsKey) : std::nullopt) {
            std::cout << v->ToText() << '\n';
            return 0;
        }
        if (known) {
            std::cout << DefaultOf(*known).ToText() << '\n';
            return 0;
        }
        std::fprintf(stderr, "dentworks: %s is not in the save and has no default\n", o.prefsKey.c_str());
        return 1;
    }
    if (o.prefsAction == "set") {
        // A key without a known type is stored as text, so 7 becomes the string "7".
        StoreType type = known ? known->type : StoreType::String;
        StoreValue value;
        if (type == StoreType::Int) {
            int i = 0;
            if (!ParseInt(o.prefsValue, i)) {
                std::fprintf(stderr, "dentworks: %s holds a whole number; \"%s\" is not one\n",
                             o.prefsKey.c_str(), o.prefsValue.c_str());
                return 2;
            }
            if (i < 0 && PrefsManager::NeverNegative(o.prefsKey)) {
                std::fprintf(stderr, "dentworks: %s cannot be negative; \"%s\" is\n", o.prefsKey.c_str(),
                             o.prefsValue.c_str());
                return 2;
            }
            value = StoreValue::Int(i);
        } else if (type == StoreType::Float) {
            float f = 0;
            if (!ParseFloat(o.prefsValue, f)) {
                std::fprintf(stderr, "dentworks: %s holds a number; \"%s\" is not one\n", o.prefsKey.c_str(),
                             o.prefsValue.c_str());
                return 2;
            }
            if (f < 0 && PrefsManager::NeverNegative(o.prefsKey)) {
                std::fprintf(stderr, "dentworks: %s cannot be negative; \"%s\" is\n", o.prefsKey.c_str(),
                             o.prefsValue.c_str());
                return 2;
            }
            value = StoreValue::Float(f);
        } else {
            value = StoreValue::String(o.prefsValue);
        }
        // Flush runs only if Set succeeded, and the command reports success only after both.
        if (!store->Set(o.prefsKey, value) || !store->Flush()) {
            std::fprintf(stderr, "dentworks: could not write %s\n", o.prefsKey.c_str());
            return 1;
        }
        return 0;
    }
    if (o.prefsAction == "delete") {
        if (!store->Delete(o.prefsKey) || !store->Flush()) {
            std::fprintf(stderr, "dentworks: could not delete %s\n", o.prefsKey.c_str());
            return 1;
        }
        return 0;
    }
    std::fprintf(stderr, "dentworks: prefs needs list, get, set or delete\n");
    return 2;
}

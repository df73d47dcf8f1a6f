#include "app/PrefsCommand.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <iostream>
#include <string>

#include "core/PrefsManager.h"
#include "platform/store/SqliteStore.h"

namespace {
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
            return StoreValue::String(k.stringDefault ? k.stringDefault : "");
    }
    return {};
}

bool ParseInt(const std::string& s, int& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty();
}

bool ParseFloat(const std::string& s, float& out) {
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
    return ec == std::errc() && p == s.data() + s.size() && !s.empty() && std::isfinite(out);
}
}  // namespace

int RunPrefsCommand(const Options& o) {
    std::string dir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    std::string error;
    auto store = SqliteStore::Open(dir + "/save.db", &error);
    if (!store) {
        std::fprintf(stderr, "dentworks: cannot open the save in %s: %s\n", dir.c_str(), error.c_str());
        return 1;
    }
    const auto* known = PrefsManager::FindKey(o.prefsKey);

    if (o.prefsAction == "list") {
        for (auto& [key, value] : store->All())
            std::cout << key << '\t' << TypeName(value.type) << '\t' << value.ToText() << '\n';
        return 0;
    }
    if (o.prefsAction == "get") {
        if (auto v = store->Get(o.prefsKey)) {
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
        StoreType type = known ? known->type : StoreType::String;
        StoreValue value;
        if (type == StoreType::Int) {
            int i = 0;
            if (!ParseInt(o.prefsValue, i)) {
                std::fprintf(stderr, "dentworks: %s holds a whole number; \"%s\" is not one\n",
                             o.prefsKey.c_str(), o.prefsValue.c_str());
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
            value = StoreValue::Float(f);
        } else {
            value = StoreValue::String(o.prefsValue);
        }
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

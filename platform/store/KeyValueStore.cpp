#include "platform/store/KeyValueStore.h"

#include <algorithm>
#include <cstdio>

#include "platform/Log.h"

std::string StoreValue::ToText() const {
    switch (type) {
        case StoreType::Int: return std::to_string(i);
        case StoreType::Float: {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.9g", static_cast<double>(f));
            return buf;
        }
        case StoreType::String: return s;
    }
    return {};
}

bool StoreValue::operator==(const StoreValue& o) const {
    if (type != o.type) return false;
    switch (type) {
        case StoreType::Int: return i == o.i;
        case StoreType::Float: return f == o.f;
        case StoreType::String: return s == o.s;
    }
    return false;
}

namespace {
auto Find(const std::vector<std::pair<std::string, StoreValue>>& v, std::string_view key) {
    return std::lower_bound(v.begin(), v.end(), key, [](const auto& p, std::string_view k) { return p.first < k; });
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
        values_.insert(values_.begin() + (it - values_.begin()), {std::string(key), value});
    }
    return true;
}

bool MemoryStore::Delete(std::string_view key) {
    auto it = Find(values_, key);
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

namespace {
std::unique_ptr<KeyValueStore>& Installed() {
    static std::unique_ptr<KeyValueStore> store = std::make_unique<MemoryStore>();
    return store;
}
}  // namespace

void Prefs::Install(std::unique_ptr<KeyValueStore> store) {
    Installed() = store ? std::move(store) : std::make_unique<MemoryStore>();
}

KeyValueStore& Prefs::Current() { return *Installed(); }

int Prefs::GetInt(std::string_view key, int defaultValue) {
    auto v = Current().Get(key);
    return v && v->type == StoreType::Int ? v->i : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) {
    auto v = Current().Get(key);
    return v && v->type == StoreType::Float ? v->f : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) {
    auto v = Current().Get(key);
    return v && v->type == StoreType::String ? v->s : std::string(defaultValue);
}

void Prefs::SetInt(std::string_view key, int value) { Current().Set(key, StoreValue::Int(value)); }
void Prefs::SetFloat(std::string_view key, float value) { Current().Set(key, StoreValue::Float(value)); }
void Prefs::SetString(std::string_view key, std::string_view value) {
    Current().Set(key, StoreValue::String(std::string(value)));
}
bool Prefs::HasKey(std::string_view key) { return Current().Get(key).has_value(); }
void Prefs::DeleteKey(std::string_view key) { Current().Delete(key); }
void Prefs::DeleteAll() { Current().DeleteAll(); }
void Prefs::Save() { Current().Flush(); }

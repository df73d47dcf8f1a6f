#pragma once
// Tables of construction defaults and of statics: a row names a field, its
// value and the value it must start with; a static row moves one static off
// its construction value so a reset can be seen to bring it back.
#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/EventList.h"
#include "platform/Math.h"
#include "platform/Object.h"

namespace fields {

// Numbers, flags, enums, vectors and colours as floats, so one table holds them all.
using Value = std::vector<float>;
template <class T>
requires std::is_arithmetic_v<T> || std::is_enum_v<T> Value V(T v) {
    if constexpr (std::is_enum_v<T>)
        return {static_cast<float>(static_cast<int>(v))};
    else
        return {static_cast<float>(v)};
}
inline Value V(Vector3 v) { return {v.x, v.y, v.z}; }
inline Value V(Quaternion q) { return {q.x, q.y, q.z, q.w}; }
inline Value V(Color c) { return {c.r, c.g, c.b, c.a}; }

struct Row {
    const char* field;
    Value actual, expected;
};

inline void ExpectRows(const char* cls, const std::vector<Row>& rows) {
    for (const Row& r : rows) {
        ASSERT_EQ(r.actual.size(), r.expected.size()) << cls << "::" << r.field;
        for (size_t i = 0; i < r.actual.size(); ++i)
            EXPECT_FLOAT_EQ(r.actual[i], r.expected[i]) << cls << "::" << r.field << " [" << i << "]";
    }
}

// Any field as text: pointers read "set" or "null", handles "set" or "empty",
// lists their size, events their listener count.
template <class T>
std::string Show(const T& v) {
    std::ostringstream os;
    if constexpr (std::is_same_v<T, bool>)
        os << (v ? "true" : "false");
    else if constexpr (std::is_enum_v<T>)
        os << static_cast<int>(v);
    else if constexpr (std::is_pointer_v<T>)
        os << (v ? "set" : "null");
    else if constexpr (std::is_same_v<T, std::string>)
        os << '"' << v << '"';
    else if constexpr (std::is_integral_v<T>)
        os << +v;  // small integers as numbers, not characters
    else
        os << v;
    return os.str();
}
template <class T>
std::string Show(const Ref<T>& r) {
    return r.assigned() ? "set" : "empty";
}
template <class T>
std::string Show(const std::vector<T>& v) {
    return "size " + std::to_string(v.size());
}
template <class... A>
std::string Show(const EventList<A...>& e) {
    return "listeners " + std::to_string(e.GetListenerCount());
}
inline std::string Show(Vector3 v) { return "(" + Show(v.x) + ", " + Show(v.y) + ", " + Show(v.z) + ")"; }
inline std::string Show(Quaternion q) {
    return "(" + Show(q.x) + ", " + Show(q.y) + ", " + Show(q.z) + ", " + Show(q.w) + ")";
}

struct DefaultRow {
    const char* field;
    std::string actual;
    const char* expected;
};

inline void ExpectDefaults(const std::vector<DefaultRow>& rows) {
    for (const auto& row : rows) EXPECT_EQ(row.actual, row.expected) << row.field;
}

// Scene copies clone components field by field; a class that cannot be
// copied would silently vanish from every copy.
template <class... C>
constexpr bool kAllCopyable = (std::is_copy_constructible_v<C> && ...);

struct StaticRow {
    const char* name;
    std::function<void()> change;
    std::function<bool()> atConstructionValue;
};

// An instance slot: set to `object`, empty at its construction value.
template <class T>
StaticRow InstanceRow(const char* name, Ref<T>& slot, T& object) {
    return {name, [&slot, &object] { slot = &object; }, [&slot] { return !slot.assigned(); }};
}

// Every row starts at its construction value, each change moves it off, and
// the reset brings every one of them back.
inline void CheckReset(const std::vector<StaticRow>& rows, const std::function<void()>& reset) {
    reset();
    for (const auto& row : rows) {
        EXPECT_TRUE(row.atConstructionValue()) << row.name << " before any change";
        row.change();
        EXPECT_FALSE(row.atConstructionValue()) << row.name << " did not change";
    }
    reset();
    for (const auto& row : rows) EXPECT_TRUE(row.atConstructionValue()) << row.name;
}

}  // namespace fields

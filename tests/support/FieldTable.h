#pragma once
// Tables of construction defaults: a row names a field, its value and the
// value it must start with.
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/Math.h"
#include "platform/Object.h"

namespace fields {

// Numbers, flags, enums and vectors as floats, so one table holds them all.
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

// Any field as text: handles read "set" or "empty", lists their size.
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
inline std::string Show(Vector3 v) { return Show(v.x) + "," + Show(v.y) + "," + Show(v.z); }

struct DefaultRow {
    const char* field;
    std::string actual;
    const char* expected;
};

}  // namespace fields

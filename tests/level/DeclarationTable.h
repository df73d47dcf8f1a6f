#pragma once
// A table of construction defaults: each row makes a fresh component (or
// record), reads one field as text and names the value it must start with.
#include <cstddef>
#include <functional>
#include <sstream>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/EventList.h"
#include "platform/GameObject.h"
#include "platform/Math.h"

namespace decl {

inline std::string Show(bool v) { return v ? "true" : "false"; }
inline std::string Show(int v) { return std::to_string(v); }
inline std::string Show(std::size_t v) { return std::to_string(v); }
inline std::string Show(float v) {
    std::ostringstream os;
    os << v;
    return os.str();
}
inline std::string Show(const std::string& s) { return '"' + s + '"'; }
inline std::string Show(Vector3 v) { return "(" + Show(v.x) + ", " + Show(v.y) + ", " + Show(v.z) + ")"; }
inline std::string Show(Quaternion q) {
    return "(" + Show(q.x) + ", " + Show(q.y) + ", " + Show(q.z) + ", " + Show(q.w) + ")";
}
template <class E>
requires std::is_enum_v<E> std::string Show(E e) { return Show(static_cast<int>(e)); }
template <class T>
std::string Show(const T* p) {
    return p ? "set" : "null";
}
template <class T>
std::string Show(const Ref<T>& r) {
    return r.assigned() ? "set" : "empty";
}
template <class T>
std::string Show(const std::vector<T>& v) {
    return "size " + Show(v.size());
}
template <class... A>
std::string Show(const EventList<A...>& e) {
    return "listeners " + Show(e.GetListenerCount());
}

struct Row {
    const char* cls;
    const char* field;
    std::function<std::string(GameObject*)> read;
    std::string expected;
};

}  // namespace decl

// A component field: added to a fresh object, read as text.
#define DECL_FIELD(Class, field, expected)                                                                  \
    decl::Row {                                                                                             \
#Class, #field, [](GameObject * go) { return decl::Show(go->AddComponent<Class>()->field); },       \
                                                                                                   expected \
    }
// A field of a plain record or a value, read from a default-constructed one.
#define DECL_VALUE(Name, field, expr, expected)                               \
    decl::Row {                                                               \
#Name, #field, [](GameObject*) { return decl::Show(expr); }, expected \
    }

#pragma once
// A table of construction defaults: each row makes a fresh component (or
// record), reads one field as text and names the value it must start with.
#include <functional>
#include <string>

#include "platform/GameObject.h"
#include "tests/support/FieldTable.h"

namespace decl {

// The shared text forms of field values.
using fields::Show;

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

#pragma once
// Safe lookups for indices that come from stored or scene data: an index out
// of range is a logged skip, never a crash.
#include <string>
#include <string_view>
#include <vector>

#include "platform/Log.h"

namespace dw::detail {
void LogBadIndex(std::string_view what, long long index, size_t size);
}

// Pointer to v[index], or null with an error line naming `what`.
template <class T>
T* At(std::vector<T>& v, long long index, std::string_view what) {
    if (index < 0 || index >= static_cast<long long>(v.size())) {
        dw::detail::LogBadIndex(what, index, v.size());
        return nullptr;
    }
    return &v[static_cast<size_t>(index)];
}
template <class T>
const T* At(const std::vector<T>& v, long long index, std::string_view what) {
    if (index < 0 || index >= static_cast<long long>(v.size())) {
        dw::detail::LogBadIndex(what, index, v.size());
        return nullptr;
    }
    return &v[static_cast<size_t>(index)];
}
// For lists of handles: the target, or null (bad index or destroyed target).
template <class R>
auto AtRef(const std::vector<R>& v, long long index, std::string_view what) -> decltype(v[0].get()) {
    const R* r = At(v, index, what);
    return r ? r->get() : nullptr;
}

/*
 * Logs a rejected index with the list's name and size, for the lookup templates.
 */
#include "platform/SafeIndex.h"

namespace dw::detail {
void LogBadIndex(std::string_view what, long long index, size_t size) {
    Debug::LogError(std::string(what) + ": index " + std::to_string(index) + " is out of range (" +
                    std::to_string(size) + " entries); skipped");
}
}  // namespace dw::detail

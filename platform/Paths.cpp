#include "platform/Paths.h"

#include <cstdlib>

#ifndef DW_CONTENT_DIR
#define DW_CONTENT_DIR "content"
#endif

namespace {
std::string& Content() {
    static std::string dir;
    return dir;
}
std::string& Data() {
    static std::string dir;
    return dir;
}
}  // namespace

std::string Paths::ContentDir() {
    if (!Content().empty()) return Content();
    if (const char* env = std::getenv("DENTWORKS_CONTENT_DIR"); env && *env) return env;
    return DW_CONTENT_DIR;
}

std::string Paths::ContentPath(std::string_view relative) {
    return ContentDir() + "/" + std::string(relative);
}
void Paths::SetContentDir(std::string dir) { Content() = std::move(dir); }
const std::string& Paths::DataDir() { return Data(); }
void Paths::SetDataDir(std::string dir) { Data() = std::move(dir); }

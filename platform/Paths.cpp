/*
 * Works out the content folder afresh on each call, taking the first that is set: the folder given
 * to SetContentDir, the environment variable, the installed folder, then the build's default. The
 * data folder is simply the one last stored.
 */
#include "platform/Paths.h"

#include <cstdlib>
#include <filesystem>

#ifndef DW_CONTENT_DIR
#define DW_CONTENT_DIR "content"
#endif
#ifndef DW_INSTALLED_CONTENT
#define DW_INSTALLED_CONTENT "../share/dentworks/content"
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
// An installed game finds its content from its own place, whatever the
// working directory; a build tree has none there and uses its sources'.
const std::string& InstalledContent() {
    // Looked up once per run. An executable at /usr/bin/game gives /usr/share/dentworks/content
    // with the default setting; a failed link read or a missing folder gives an empty string,
    // which sends ContentDir to its last choice.
    static const std::string dir = [] {
        std::error_code ec;
        const std::filesystem::path exe = std::filesystem::read_symlink("/proc/self/exe", ec);
        if (ec) return std::string();
        const std::filesystem::path content = (exe.parent_path() / DW_INSTALLED_CONTENT).lexically_normal();
        return std::filesystem::is_directory(content, ec) ? content.string() : std::string();
    }();
    return dir;
}
}  // namespace

std::string Paths::ContentDir() {
    if (!Content().empty()) return Content();
    // A variable that is set but empty counts as unset.
    if (const char* env = std::getenv("DENTWORKS_CONTENT_DIR"); env && *env) return env;
    if (!InstalledContent().empty()) return InstalledContent();
    return DW_CONTENT_DIR;
}

std::string Paths::ContentPath(std::string_view relative) {
    return ContentDir() + "/" + std::string(relative);
}
void Paths::SetContentDir(std::string dir) { Content() = std::move(dir); }
const std::string& Paths::DataDir() { return Data(); }
void Paths::SetDataDir(std::string dir) { Data() = std::move(dir); }

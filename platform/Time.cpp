/*
 * Resets the clock, reads the machine's memory, clamps the quality level and opens web addresses.
 * OpenURL checks an address, records it, and only then starts the desktop's opener if real opening
 * is switched on.
 */
#include "platform/Time.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <csignal>
#include <string>

#include "platform/Log.h"

extern char** environ;

void Time::Reset() {
    deltaTime = 0;
    time = 0;
    unscaledDeltaTime = 0;
    realtimeSinceStartup = 0;
    timeScale = 1;
    fixedDeltaTime = 0.02f;
    fixedTime = 0;
    frameCount = 0;
    timeAsDouble = 0;
    realtimeAsDouble = 0;
    inFixedStep = false;
}

int SystemInfo::MachineMemorySize() {
    const long pages = sysconf(_SC_PHYS_PAGES);
    const long pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0) return 0;
    // Widened before multiplying so the byte count cannot overflow a 32-bit long: 4194304 pages of
    // 4096 bytes give 16384 MB.
    return static_cast<int>(static_cast<long long>(pages) * pageSize / (1024 * 1024));
}

void QualitySettings::SetQualityLevel(int l) { level = std::clamp(l, 0, levelCount - 1); }

namespace {
std::string g_lastURL;

// The prefix must be given in lower case, as only s is folded. The cast matters because tolower is
// undefined for negative char values.
bool StartsWithNoCase(const std::string& s, const char* prefix) {
    size_t n = std::char_traits<char>::length(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != prefix[i]) return false;
    return true;
}
}  // namespace

const char* Application::lastOpenedURL() { return g_lastURL.c_str(); }

bool Application::OpenURL(const char* url) {
    std::string u = url ? url : "";
    bool schemeOk = StartsWithNoCase(u, "https://") || StartsWithNoCase(u, "http://");
    bool charsOk = std::none_of(u.begin(), u.end(), [](char c) {
        unsigned char b = static_cast<unsigned char>(c);
        return b <= 0x20 || b == 0x7f;
    });
    if (!schemeOk || !charsOk || u.size() < 9) {
        Debug::LogWarning("refused to open an address that is not plain http or https");
        return false;
    }
    // Recorded before the launch, so an accepted address counts even when nothing is opened or the
    // opener fails to start.
    g_lastURL = u;
    ++openedURLCount;
    if (!openURLsForReal) {
        Debug::Log("open address: " + u);
        return true;
    }
    // The address goes to the opener as one argument; no shell sees it.
    std::signal(SIGCHLD, SIG_IGN);
    // With SIGCHLD ignored, the system reaps the finished opener and no wait call is needed; the
    // setting holds for the whole process.
    pid_t pid = 0;
    char* argv[] = {const_cast<char*>("xdg-open"), const_cast<char*>(g_lastURL.c_str()), nullptr};
    if (posix_spawnp(&pid, "xdg-open", nullptr, nullptr, argv, environ) != 0) {
        Debug::LogWarning("could not start xdg-open for " + u);
        return false;
    }
    return true;
}

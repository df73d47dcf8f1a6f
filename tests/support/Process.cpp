#include "tests/support/Process.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

extern char** environ;

namespace {
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}
}  // namespace

std::string GameBinary() {
#ifdef DW_BINARY_DIR
    return std::string(DW_BINARY_DIR) + "/dentworks";
#else
    return "dentworks";
#endif
}

ProcessResult RunProcess(const std::vector<std::string>& args) {
    TempDir io;
    std::string outPath = io / "out", errPath = io / "err";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_addopen(&actions, 2, errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    ProcessResult r;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
        int status = 0;
        waitpid(pid, &status, 0);
        r.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    posix_spawn_file_actions_destroy(&actions);
    r.out = Slurp(outPath);
    r.err = Slurp(errPath);
    return r;
}

bool HaveXvfb() { return std::filesystem::exists("/usr/bin/xvfb-run"); }

ProcessResult UnderXvfb(std::vector<std::string> command, const std::string& screen,
                        const std::vector<std::string>& env) {
    // X11 through Xvfb, whatever video driver the calling process was told to
    // use. In sanitizer builds the window's run is leak-checked like any other,
    // with what the system's own libraries (D-Bus, X11, the GL driver) keep
    // till exit suppressed by their names.
    std::vector<std::string> args{"/usr/bin/env", "-u", "SDL_VIDEODRIVER", "SDL_AUDIODRIVER=dummy",
                                  "LSAN_OPTIONS=suppressions=" DW_SOURCE_DIR "/scripts/lsan-system.supp"};
    args.insert(args.end(), env.begin(), env.end());
    args.insert(args.end(), {"/usr/bin/xvfb-run", "-a", "-s", "-screen 0 " + screen + "x24"});
    args.insert(args.end(), command.begin(), command.end());
    // Two xvfb-run started at the same moment can pick the same display, and
    // one of them then cannot connect: that run is tried again a little later.
    ProcessResult r;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        r = RunProcess(args);
        const bool displayLost =
            r.status != 0 && (r.err.find("Authorization required") != std::string::npos ||
                              r.err.find("Xvfb failed to start") != std::string::npos);
        if (!displayLost) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(700 * attempt + 137 * (getpid() % 7)));
    }
    return r;
}

std::string AdFreeDataDir(const std::string& dir) {
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    std::ofstream(dir + "/settings.json") << kNoAdvertFills << "\n";
    return dir;
}

TempDir::TempDir() {
    std::string tmpl = (std::filesystem::temp_directory_path() / "dentworks-test-XXXXXX").string();
    if (char* p = mkdtemp(tmpl.data())) path_ = p;
}

TempDir::~TempDir() {
    std::error_code ec;
    if (!path_.empty()) std::filesystem::remove_all(path_, ec);
}

#pragma once
// What the command line asked for.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct Options {
    enum class Command { Play, Prefs, Balance } command = Command::Play;
    bool headless = false;
    std::string dataDir;  // empty: the player's data directory
    std::optional<float> seconds;
    uint64_t seed = 0;
    std::string reportPath;  // "-" for standard output
    std::string scriptPath;
    std::string sceneName;  // empty: start at the splash scene
    // --mode MODE --level N --car N: straight into play, as the menu would start it.
    std::string mode;
    std::optional<int> level;
    std::optional<int> car;
    // --autodrive: the built-in driver plays the player's car.
    bool autodrive = false;
    // --until-done: the run ends once the level is over and settled.
    bool untilDone = false;
    // --watch-levels: the level's layout reloads when its file changes (always so in the window).
    bool watchLevels = false;
    // --screenshot FILE --at S [--width W --height H]: the window saves the
    // frame drawn at S seconds of real time as a PNG and exits.
    std::string screenshotPath;
    std::optional<float> screenshotAt;
    int width = 1280;
    int height = 720;
    // Fixed 1/60 s frames in the window, as for --screenshot (a script takes screenshots).
    bool fixedFrames = false;
    // --record FILE: every input the run takes, frame by frame; --replay FILE
    // plays such a recording headless, with the seed, request and save it holds.
    std::string recordPath;
    std::string replayPath;
    // No arguments at all: the headless demo (career index 0, car 0, the autodriver, 60 s, the report).
    bool demo = false;

    // balance [--levels LIST] [--seeds N] [--jobs N] [--out DIR]
    std::string balanceLevels = "career:0-29,demolition:0-4";
    int balanceSeeds = 3;
    int balanceJobs = 0;  // 0: one per core
    std::string balanceOut = "balance";

    // prefs list|get KEY|set KEY VALUE|delete KEY
    std::string prefsAction;
    std::string prefsKey;
    std::string prefsValue;
};

// Parses argv. On a bad argument returns nullopt with a one-line reason in
// `error` (exit status 2); on --help fills `help` and returns nullopt.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error,
                                        std::string& help);

// The player's data directory: $XDG_DATA_HOME/dentworks, else ~/.local/share/dentworks.
std::string DefaultDataDir();

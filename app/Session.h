#pragma once
// One run of the game without a window: the store, the content, the script,
// the frame loop and the report at the end.
#include <memory>
#include <string>
#include <vector>

#include "app/LevelRun.h"
#include "app/Options.h"
#include "app/Script.h"
#include "app/desktop/FrameStats.h"

class FrontEnd;
class KeyValueStore;
class LevelWatch;
class Recorder;
class Replay;

struct SceneLoadRecord {
    std::string name;
    double realTime;
};

class Session {
public:
    // Opens the save in the data directory (a bad save is moved aside and the
    // game starts with defaults), registers the content and seeds the game.
    explicit Session(const Options& options);
    ~Session();

    static constexpr float kFrame = 1.0f / 60.0f;
    // Starts in the splash scene and runs until the seconds are over or the
    // game quits. With a front end (the window) frames take the time it
    // gives, and without --seconds the run lasts until the window closes.
    // A recorder takes down every frame's input; a replay stands in for the
    // script, the window and the clock, and the run lasts its frames.
    void Run(std::vector<ScriptLine> script = {}, FrontEnd* frontEnd = nullptr, Recorder* recorder = nullptr,
             Replay* replay = nullptr);
    // The report of the run so far, as one JSON object.
    std::string Report() const;

    const std::string& dataDir() const { return dataDir_; }
    const std::vector<SceneLoadRecord>& sceneLoads() const { return loads_; }

private:
    // With --autodrive: enables the course's driver, or puts one on the scene's loop.
    void PlaceAutoDriver();
    void RecordEngineFrame(double ms, bool loadedScene);
    bool driverPlaced_ = false;
    Options options_;
    std::string dataDir_;
    std::unique_ptr<ScriptPlayer> script_;
    // In the window, or with --watch-levels: the level's layout reloads when its file changes.
    std::unique_ptr<LevelWatch> watch_;
    LevelRun levelRun_;
    std::vector<SceneLoadRecord> loads_;
    FrontEnd* frontEnd_ = nullptr;
    uint64_t listener_ = 0;
    long long frames_ = 0;
    double wallSeconds_ = 0;
    // The engine's own frame times (game and physics, no drawing; CPU time
    // of the game thread), leaving out the first frames and those of a scene load;
    // and the slowest few, with the real time each ended at.
    FrameStats engineFrames_;
    struct SlowFrame {
        double ms, at;
    };
    std::vector<SlowFrame> slowest_;
    int framesSinceLoad_ = 0;
};

// The executable: parses the command line and runs what it asks for.
// Returns the process exit status (2 for bad arguments, 1 for failures).
int RunMain(int argc, const char* const* argv);

#pragma once
// Live level reload: watches the layout folders (the content's and the data
// directory's, which overrides it) with the system's file notification, and
// when the layout of the course being played changes, rebuilds it in place or
// puts up why it cannot.
#include <chrono>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

class LevelWatch {
public:
    // Watches <content>/layouts and <dataDir>/layouts (created later is fine).
    explicit LevelWatch(const std::string& dataDir);
    ~LevelWatch();
    LevelWatch(const LevelWatch&) = delete;
    LevelWatch& operator=(const LevelWatch&) = delete;

    // Before each frame: takes the file events; a changed layout of the level
    // being played is read once it has been quiet for a moment (an editor may
    // write it in several steps), then rebuilt or its problem shown.
    void Poll();
    // {watching, folders, changes, reloads, errors, shown_error, history}.
    nlohmann::json Report() const;

    // How long a changed file must stay quiet before it is read.
    static constexpr std::chrono::milliseconds kQuiet{120};

private:
    using Clock = std::chrono::steady_clock;
    void WatchWhatExists();
    // The file of the course being played, under layouts/ ("career/Level1.json"), or empty.
    static std::string PlayedFile();
    void Apply(const std::string& name);
    bool Relevant(int wd, const std::string& name) const;

    int fd_ = -1;
    std::vector<std::string> folders_;    // every folder worth watching, existing or not
    std::map<int, std::string> watched_;  // watch descriptor -> folder
    bool pending_ = false;
    Clock::time_point firstChange_, lastChange_;
    std::string lastPlayed_;

    struct Change {
        double t = 0;          // real seconds of the game when it was applied
        double appliedAt = 0;  // the machine's clock then, in seconds since 1970
        double latencyMs = 0;
        std::string file;
        std::string result;  // "rebuilt", "error" or "kept" (the level was over)
        bool carKept = false;
        std::string errorFile, errorField, errorReason;
        int errorLine = 0;
        std::vector<std::vector<float>> blocks;
        std::vector<float> car;  // where the driven car was once it was done; empty without one
        std::string shown;       // what the error banner said
    };
    std::vector<Change> history_;
    int changes_ = 0, reloads_ = 0, errors_ = 0;
};

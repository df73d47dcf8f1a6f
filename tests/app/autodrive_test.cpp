// --autodrive and the headless demo, through the real binary.
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}
}  // namespace

TEST(Autodrive, WinsTheCareerLevelAndUnlocksTheNext) {
    TempDir data;
    ASSERT_EQ(Game({"prefs", "set", "CareerUnlockedLevel", "4", "--data-dir", data.path()}).status, 0);
    // Events are written only for a player who accepted the privacy policy.
    ASSERT_EQ(Game({"prefs", "set", "policy", "1", "--data-dir", data.path()}).status, 0);
    auto r = Game({"--headless", "--mode", "CareerMode", "--level", "3", "--car", "0", "--autodrive",
                   "--seconds", "120", "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["level_path"], "Career/Level4");
    EXPECT_EQ(report["outcome"], "complete");
    auto unlocked = Game({"prefs", "get", "CareerUnlockedLevel", "--data-dir", data.path()});
    EXPECT_EQ(unlocked.out, "5\n");
    // The progress events of the level, in order, in the run's events file.
    std::ifstream events(data / "events.jsonl");
    std::vector<std::string> names;
    for (std::string line; std::getline(events, line);) {
        auto j = nlohmann::json::parse(line);
        if (j["kind"] == "progression") names.push_back(j["name"]);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"CareerMode_Start_Level_4", "CareerMode_Complete_Level_4"}));
}

// In the open world it walks to the parked car first; in the arena it drives at once.
TEST(Autodrive, LapsTheOpenWorldAndTheArena) {
    for (const char* mode : {"OpenWorldMode", "ArenaMode"}) {
        TempDir data;
        auto r = Game({"--headless", "--mode", mode, "--level", "0", "--car", "0", "--autodrive", "--seconds",
                       "60", "--report", "-", "--data-dir", data.path()});
        ASSERT_EQ(r.status, 0) << r.err;
        auto report = nlohmann::json::parse(r.out);
        EXPECT_GT(report["distance_km"].get<double>(), 0.5) << mode;
        EXPECT_EQ(report["outcome"], "none") << mode;
    }
}

TEST(Autodrive, NoArgumentsRunTheHeadlessDemo) {
    TempDir data;
    // Nothing but the data folder, which the demo takes from the environment.
    auto r = RunProcess({"/usr/bin/env", "XDG_DATA_HOME=" + data.path(), GameBinary()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["mode"], "CareerMode");
    EXPECT_EQ(report["level_path"], "Career/Level1");
    EXPECT_EQ(report["car"], 0);
    EXPECT_EQ(report["outcome"], "complete");
    EXPECT_NEAR(report["real_seconds"].get<double>(), 60, 0.1);
}

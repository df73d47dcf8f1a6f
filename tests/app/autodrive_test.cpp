// --autodrive and the headless demo, through the real binary.
#include <unistd.h>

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

// The device memory the game plans with, from the data folder's settings, so
// the run does not depend on the machine it runs on.
// The device's memory, with the adverts off as in every data dir of these tests.
void PinMemory(TempDir& data, const std::string& mb) {
    auto settings = nlohmann::json::parse(kNoAdvertFills);
    settings["device"]["memoryMB"] = nlohmann::json::parse(mb);
    std::ofstream(data / "settings.json") << settings.dump();
}
}  // namespace

TEST(Autodrive, WinsTheCareerLevelAndUnlocksTheNext) {
    DataDir data;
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
        DataDir data;
        PinMemory(data, "8192");
        auto r = Game({"--headless", "--mode", mode, "--level", "0", "--car", "0", "--autodrive", "--seconds",
                       "60", "--report", "-", "--data-dir", data.path()});
        ASSERT_EQ(r.status, 0) << r.err;
        auto report = nlohmann::json::parse(r.out);
        EXPECT_GT(report["distance_km"].get<double>(), 0.5) << mode;
        EXPECT_EQ(report["outcome"], "none") << mode;
    }
}

TEST(Autodrive, NoArgumentsRunTheHeadlessDemo) {
    DataDir data;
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

// Eight opponents take turns to chase the driven car, ram and dent it and are
// dented themselves; they move only as their wheels drive them (or when they
// are put back on their wheels after a roll).
TEST(Autodrive, InTheArenaTheOpponentsChaseRamAndDent) {
    TempDir data;
    PinMemory(data, "8192");
    auto r = Game({"--headless", "--mode", "ArenaMode", "--car", "0", "--autodrive", "--seconds", "60",
                   "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    const auto& arena = report["arena"];
    ASSERT_TRUE(arena.is_object()) << r.out;
    EXPECT_TRUE(report["open_world"].is_null());
    EXPECT_EQ(arena["ai_cars"], 8);
    EXPECT_EQ(arena["ai_active"], 8);
    EXPECT_GE(arena["chases"].get<int>(), 2);
    EXPECT_GE(arena["hits"].get<int>(), 1);
    EXPECT_GT(arena["damage_from_ai"].get<double>(), 0);
    EXPECT_GE(arena["ai_dented"].get<int>(), 1);
    EXPECT_GE(arena["player_cars"].get<int>(), 1);
    EXPECT_EQ(arena["ai_moved_by_code"], 0) << "no opponent moved further in a step than its speed allows";
    EXPECT_LE(arena["chasing"].get<int>(), 1);
}

// The setting stands in for the machine's memory, and every reader follows it:
// the traffic budget, the pedestrian checks and the game's quality.
TEST(Autodrive, TheMemorySettingSetsTheTrafficBudgetAndQuality) {
    const long machine = sysconf(_SC_PHYS_PAGES) * sysconf(_SC_PAGESIZE) / (1024 * 1024);
    const struct {
        std::string setting;
        int budget;
        bool checks;  // the groups are switched by distance
        bool lowQuality;
        bool warns;
    } rows[] = {{"2048", 4, false, true, false},
                {"3072", 4, false, false, false},
                {"3584", 6, true, false, false},
                {"\"lots\"", machine >= 3584 ? 6 : 4, machine >= 3584, machine < 3072, true}};
    for (const auto& row : rows) {
        TempDir data;
        PinMemory(data, row.setting);
        auto r = Game({"--headless", "--mode", "OpenWorldMode", "--level", "0", "--car", "0", "--seconds",
                       "3", "--report", "-", "--data-dir", data.path()});
        ASSERT_EQ(r.status, 0) << r.err;
        auto report = nlohmann::json::parse(r.out);
        const auto& world = report["open_world"];
        ASSERT_TRUE(world.is_object()) << row.setting;
        EXPECT_TRUE(report["arena"].is_null());
        EXPECT_EQ(world["traffic_budget"], row.budget) << row.setting;
        EXPECT_EQ(world["pedestrian_groups"], 8) << row.setting;
        // Unchecked, every group keeps the state the scene gave it: all walking.
        const int walking = world["pedestrians_active"].get<int>();
        EXPECT_EQ(walking == 8, !row.checks) << row.setting << ": " << walking << " groups on";
        auto quality = Game({"prefs", "get", "Quality", "--data-dir", data.path()});
        EXPECT_EQ(quality.out == "0\n", row.lowQuality) << row.setting << ": " << quality.out;
        EXPECT_EQ(r.err.find("device.memoryMB") != std::string::npos, row.warns)
            << row.setting << ": " << r.err;
    }
}

// Starting straight into a mode, level and car from the command line.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}
}  // namespace

TEST(PlayCommand, OpenWorldRunReportsTheSceneAndTheCar) {
    DataDir data;
    auto r = Game({"--headless", "--mode", "OpenWorldMode", "--level", "0", "--car", "0", "--seconds", "10",
                   "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "Gameplay");
    EXPECT_EQ(report["mode"], "OpenWorldMode");
    EXPECT_EQ(report["car"], 0);
    EXPECT_EQ(report["outcome"], "none");
    EXPECT_TRUE(report["level_path"].is_null()) << "the open world is no loaded layout";
    ASSERT_EQ(report["scenes"].size(), 1u);
    EXPECT_EQ(report["scenes"][0]["name"], "Gameplay");
}

TEST(PlayCommand, CareerReportsTheBuiltLayoutAndArenaItsScene) {
    DataDir data;
    auto career = Game({"--headless", "--mode", "CareerMode", "--level", "15", "--seconds", "1", "--report",
                        "-", "--data-dir", data.path()});
    ASSERT_EQ(career.status, 0) << career.err;
    auto report = nlohmann::json::parse(career.out);
    EXPECT_EQ(report["level_path"], "Career/Level1");
    const nlohmann::json fresh = {{"Hood", "attached"},  {"Trunk", "attached"},   {"DoorL", "attached"},
                                  {"DoorR", "attached"}, {"BumperF", "attached"}, {"BumperR", "attached"}};
    EXPECT_EQ(report["car_panels"], fresh);
    auto arena = Game(
        {"--headless", "--mode", "ArenaMode", "--seconds", "1", "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(arena.status, 0) << arena.err;
    EXPECT_EQ(nlohmann::json::parse(arena.out)["scene"], "Arena");
}

TEST(PlayCommand, BadRequestsExitTwoWithAReason) {
    DataDir data;
    const struct {
        std::vector<std::string> args;
        const char* reason;
    } rows[] = {
        {{"--mode", "CareerMode", "--level", "30"}, "CareerMode has levels 0 to 29"},
        {{"--mode", "DemolitionMode", "--level", "5"}, "DemolitionMode has levels 0 to 4"},
        {{"--mode", "OpenWorldMode", "--level", "3"}, "OpenWorldMode has levels 0 to 2"},
        {{"--mode", "CareerMode", "--car", "21"}, "the catalogue has cars 0 to 20"},
        {{"--mode", "CareerMode", "--car", "19"}, "car 19 is not owned: dentworks prefs set player19 1"},
        {{"--mode", "Racing"}, "not a mode"},
        {{"--level", "2"}, "--level and --car need --mode"},
    };
    for (const auto& row : rows) {
        std::vector<std::string> args{"--headless", "--seconds", "1", "--data-dir", data.path()};
        args.insert(args.end(), row.args.begin(), row.args.end());
        auto r = Game(args);
        EXPECT_EQ(r.status, 2) << row.reason;
        EXPECT_NE(r.err.find(row.reason), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "one line: " << r.err;
    }
    ASSERT_EQ(Game({"prefs", "set", "player19", "1", "--data-dir", data.path()}).status, 0);
    EXPECT_EQ(Game({"--headless", "--mode", "DemolitionMode", "--car", "19", "--level", "0", "--seconds", "1",
                    "--data-dir", data.path()})
                  .status,
              0)
        << "owned now";
}

// Escape or P stands for the pause button and, on the pause panel, for resume.
TEST(PlayCommand, EscapeAndPPauseAndResume) {
    DataDir data;
    const std::string script = data / "pause.jsonl";
    {
        std::ofstream out(script);
        out << "{\"at\": 5, \"key\": \"Escape\"}\n{\"at\": 7, \"key\": \"P\"}\n";
    }
    auto r = Game({"--headless", "--mode", "CareerMode", "--level", "0", "--seconds", "9", "--script", script,
                   "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    // Two seconds paused out of nine.
    EXPECT_NEAR(report["game_seconds"].get<double>(), 7, 0.2) << r.err;
    EXPECT_NEAR(report["real_seconds"].get<double>(), 9, 0.02);
}

// The pause panel's Home runs the game again behind its loading screen, so the
// menu arrives on time although the game was paused.
TEST(PlayCommand, PauseThenHomeReachesTheMenuFivePointSixSecondsLater) {
    DataDir data;
    const std::string script = data / "home.jsonl";
    {
        std::ofstream out(script);
        out << "{\"at\": 5, \"click\": \"PauseGame\"}\n{\"at\": 6, \"click\": \"Home\"}\n";
    }
    auto r = Game({"--headless", "--mode", "CareerMode", "--level", "0", "--seconds", "13", "--script",
                   script, "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    ASSERT_EQ(report["scenes"].size(), 2u) << report.dump();
    EXPECT_EQ(report["scenes"][1]["name"], "Menu");
    EXPECT_NEAR(report["scenes"][1]["t"].get<double>(), 6 + 5.6, 0.1);
}

// Full gas into career level 1's first block: the car comes off it dented, and
// the report carries the engine's own frame times around it (how fast they
// are is the benchmarks' business; here only that they add up).
TEST(PlayCommand, ACrashAtSpeedIsPlayedAndTheEngineFrameTimesAreReported) {
    DataDir data;
    const std::string script = data / "crash.jsonl";
    {
        std::ofstream out(script);
        out << "{\"at\": 4, \"input\": {\"gas\": 1}}\n";
    }
    auto r = Game({"--headless", "--mode", "CareerMode", "--level", "0", "--car", "0", "--seconds", "13",
                   "--script", script, "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_NE(report["hud_health"], "100%") << "the block was not hit";
    EXPECT_NE(report["car_panels"]["BumperF"], "attached");

    const auto& e = report["engine_frame_ms"];
    // Every frame but those up to the one scene load and the 30 after it.
    const int loadFrame = static_cast<int>(std::lround(report["scenes"][0]["t"].get<double>() * 60));
    EXPECT_EQ(e["frames"].get<int>(), report["frames"].get<int>() - loadFrame - 30);
    const double median = e["median"], p99 = e["p99"], worst = e["worst"];
    EXPECT_GT(median, 0);
    EXPECT_LE(median, p99);
    EXPECT_LE(p99, worst);
    const auto& slowest = e["slowest"];
    ASSERT_EQ(slowest.size(), 5u);
    EXPECT_EQ(slowest[0]["ms"].get<double>(), worst);
    for (size_t i = 0; i < slowest.size(); ++i) {
        SCOPED_TRACE(i);
        if (i > 0) {
            EXPECT_LE(slowest[i]["ms"].get<double>(), slowest[i - 1]["ms"].get<double>());
        }
        EXPECT_GE(slowest[i]["ms"].get<double>(), p99 * 0.999);
        const double at = slowest[i]["at"];
        EXPECT_GT(at, report["scenes"][0]["t"].get<double>() + 0.5) << "a loading frame was counted";
        EXPECT_LE(at, report["real_seconds"].get<double>() + 1e-6);
    }
}

// Headless, the level files are watched only when asked; asked, the frames keep
// to the wall clock and a layout saved meanwhile lands in the level being played.
TEST(PlayCommand, HeadlessRunsWatchTheLevelFilesOnlyWhenAsked) {
    DataDir data;
    auto plain = Game({"--headless", "--mode", "CareerMode", "--level", "0", "--car", "0", "--seconds", "1",
                       "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(plain.status, 0) << plain.err;
    EXPECT_TRUE(nlohmann::json::parse(plain.out)["level_watch"].is_null());

    std::ifstream in(std::string(DW_SOURCE_DIR) + "/content/layouts/career/Level1.json");
    std::string layout((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const std::string from = R"("at": [3.0, 140.0])";
    ASSERT_NE(layout.find(from), std::string::npos);
    layout.replace(layout.find(from), from.size(), R"("at": [-3.0, 140.0])");
    std::ofstream(data / "moved.json") << layout;
    const std::string log = data / "log.txt", report = data / "report.json";
    // The layouts folder does not exist when the run starts: it is made, then filled.
    auto r = RunProcess(
        {"/bin/sh", "-c",
         GameBinary() +
             " --headless --watch-levels --mode CareerMode --level 0 --car 0 --seconds 5 --report " + report +
             " --data-dir " + data.path() + " > " + log + " 2>&1 & until grep -q 'watching the level' " +
             log + "; do sleep 0.1; done; sleep 1.5; mkdir -p " + data / "layouts/career" + "; cp " +
             data / "moved.json" + " " + data / "layouts/career/Level1.json" + "; wait"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::ifstream reportFile(report);
    const auto full = nlohmann::json::parse(reportFile);
    const auto watch = full["level_watch"];
    // Kept to the wall clock: never faster than it (unwatched, 5 s of play take a tenth of that).
    EXPECT_GE(full["wall_seconds"].get<double>(), full["real_seconds"].get<double>() - 0.05) << full.dump();
    ASSERT_EQ(watch["history"].size(), 1u) << watch.dump(1);
    const auto& change = watch["history"][0];
    EXPECT_EQ(change["result"], "rebuilt");
    bool moved = false;
    for (const auto& b : change["blocks"]) moved = moved || (b[0] == -3.0 && b[2] == 140.0);
    EXPECT_TRUE(moved) << change["blocks"].dump();
}

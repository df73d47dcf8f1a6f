// --record and --replay: a recording plays again to the same end state, from
// what it holds (the inputs, the seed and the save), whatever the data dir holds now.
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>

#include "app/Recording.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Takes the arguments by value so the binary's path can be put in front; callers pass only what
// follows the program name.
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}

// A missing or malformed file makes the parse throw, so a run that wrote no report fails the test
// here and not in a later comparison.
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The temporary stream closes at the end of the statement, so the file is complete before a game
// started next reads it. An existing file is replaced.
void WriteText(const std::string& path, const std::string& text) { std::ofstream(path) << text; }
}  // namespace

TEST(Replay, TwoReplaysOfARecordingEndWhereTheRunDid) {
    DataDir data;
    // Some gold in the save, a drive with a pause in it.
    ASSERT_EQ(Game({"prefs", "set", "CurrentGold", "777", "--data-dir", data.path()}).status, 0);
    // Gas from 0.5 s, P pauses at 3 s and resumes at 3.5 s, then full brake and opposite steering
    // from 5 s until the run ends at 7 s.
    WriteText(data / "drive.jsonl",
              "{\"at\": 0.5, \"input\": {\"gas\": 1, \"steer\": 0.3}}\n"
              "{\"at\": 3, \"key\": \"P\"}\n{\"at\": 3.5, \"key\": \"P\"}\n"
              "{\"at\": 5, \"input\": {\"brake\": 1, \"steer\": -1}}\n");
    auto run = Game({"--headless", "--mode", "CareerMode", "--level", "0", "--seconds", "7", "--seed", "42",
                     "--script", data / "drive.jsonl", "--data-dir", data.path(), "--record",
                     data / "run.rec", "--report", data / "run.json"});
    ASSERT_EQ(run.status, 0) << run.err;
    const auto recorded = ReadJson(data / "run.json");
    ASSERT_TRUE(std::regex_match(recorded["state_hash"].get<std::string>(), std::regex("[0-9a-f]{16}")))
        << recorded["state_hash"];
    // Shows that the run took its gold from the save, which is what lets 777 be told from the 5
    // written below.
    EXPECT_EQ(recorded["gold"], 777);

    // The save changes meanwhile; the replays start from the recorded one.
    ASSERT_EQ(Game({"prefs", "set", "CurrentGold", "5", "--data-dir", data.path()}).status, 0);
    // The replays get neither a seed nor a data dir, so both must come out of the recording. The
    // second pass would show a first replay that altered the file.
    for (int i = 0; i < 2; ++i) {
        const std::string report = data / ("replay" + std::to_string(i) + ".json");
        auto replay = Game({"--replay", data / "run.rec", "--report", report});
        ASSERT_EQ(replay.status, 0) << replay.err;
        const auto r = ReadJson(report);
        // The hash decides; the fields after it help to show what drifted when it differs.
        EXPECT_EQ(r["state_hash"], recorded["state_hash"]) << "replay " << i;
        EXPECT_EQ(r["car_position"], recorded["car_position"]);
        EXPECT_EQ(r["frames"], recorded["frames"]);
        EXPECT_EQ(r["gold"], 777);
        EXPECT_EQ(r["outcome"], recorded["outcome"]);
    }
    EXPECT_EQ(ReadJson(data / "replay0.json")["game_seconds"], recorded["game_seconds"])
        << "the pause is in the recording too";

    // Without its pedal presses the same recording drives nowhere: the hash tells.
    std::istringstream lines(ReadText(data / "run.rec"));
    // A recording is one JSON object per line. Erasing a key that a line lacks, as in the header,
    // does nothing, and the frame numbers and time steps stay, so the stripped file still parses
    // and runs.
    std::string line, stripped;
    while (std::getline(lines, line)) {
        auto j = nlohmann::json::parse(line);
        j.erase("pedals");
        stripped += j.dump() + "\n";
    }
    WriteText(data / "still.rec", stripped);
    auto still = Game({"--replay", data / "still.rec", "--report", data / "still.json"});
    ASSERT_EQ(still.status, 0) << still.err;
    const auto s = ReadJson(data / "still.json");
    // Without this check, a hash that ignored the car's movement would pass the comparisons above.
    EXPECT_NE(s["state_hash"], recorded["state_hash"]);
    EXPECT_NE(s["car_position"], recorded["car_position"]);
}

TEST(Replay, ABadRecordingIsRefusedWithItsLine) {
    const std::string header =
        R"({"dentworks_recording":1,"seed":0,"mode":"CareerMode","level":0,"car":null,"scene":"",)"
        R"("autodrive":false,"save":[],"settings":null,"remote_config":null})";
    const struct {
        std::string text;
        const char* reason;
    } rows[] = {
        {"", "no header line"},
        {"{\"seed\": 1}\n", "line 1: not a Dentworks recording"},
        {header + "\n{\"f\": 1, \"dt\": 0.016}\n", "line 2: frame 0 expected here"},
        {header + "\n{\"f\": 0, \"dt\": 5}\n", "line 2: \"dt\" is a time step"},
        {header + "\n{\"f\": 0, \"dt\": 0.016, \"keys\": [\"Hyper\"]}\n", "line 2: unknown key"},
        {header + "\n{\"f\": 0, \"dt\": 0.016, \"pedals\": [1]}\n", "line 2: \"pedals\" holds six values"},
        {header + "\n{\"f\": 0, \"dt\": 0.016, \"pre\": [{\"warp\": 9}]}\n",
         "line 2: an event is not one of"},
        {header + "\n{\"f\": 0, \"dt\": 0.016}\nnot json\n", "line 3: not a JSON object"},
        {R"({"dentworks_recording":1,"seed":0,"mode":"","level":null,"car":null,"scene":"","autodrive":false,)"
         R"("save":[],"settings":null,"remote_config":{"path":"../../etc/x","text":""}})",
         "\"remote_config\" is {path inside the data dir"},
        {R"({"dentworks_recording":1,"seed":0,"mode":"","level":null,"car":null,"scene":"","autodrive":false,)"
         R"("save":[["CurrentGold","int",1e12]],"settings":null,"remote_config":null})",
         "not of its type"},
    };
    for (const auto& row : rows) {
        // Declared afresh for each row, so a message left by the row before cannot satisfy the
        // search.
        std::string error;
        EXPECT_EQ(Replay::Parse(row.text, error), nullptr) << row.reason;
        EXPECT_NE(error.find(row.reason), std::string::npos) << error;
    }
    // The counterpart to the refusals: the same header and time step with a known key parse, so
    // those rows fail for their one fault and not for what they share.
    std::string error;
    ASSERT_NE(Replay::Parse(header + "\n{\"f\": 0, \"dt\": 0.016, \"keys\": [\"W\"]}\n", error), nullptr)
        << error;

    // Through the binary: a bad file and a request that a recording already makes exit 2, in one line.
    TempDir dir;
    WriteText(dir / "bad.rec", header + "\n{\"f\": 3}\n");
    auto bad = Game({"--replay", dir / "bad.rec"});
    EXPECT_EQ(bad.status, 2);
    EXPECT_NE(bad.err.find("bad.rec: line 2"), std::string::npos) << bad.err;
    // A header with no frames is enough here, since the refusal must name the extra option and not
    // the file's contents.
    WriteText(dir / "good.rec", header + "\n");
    auto mixed = Game({"--replay", dir / "good.rec", "--mode", "ArenaMode"});
    EXPECT_EQ(mixed.status, 2);
    EXPECT_NE(mixed.err.find("--mode cannot go with it"), std::string::npos) << mixed.err;
    // The folder for the recording does not exist. This exits 1, not 2: the request is well
    // formed, but the file cannot be opened.
    auto unwritable = Game(
        {"--headless", "--seconds", "1", "--data-dir", dir.path(), "--record", dir / "no/such/dir/run.rec"});
    EXPECT_EQ(unwritable.status, 1);
    EXPECT_NE(unwritable.err.find("cannot write the recording"), std::string::npos) << unwritable.err;
}

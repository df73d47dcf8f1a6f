// The executable as players and testers use it.
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

#include "app/Script.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/services/AdNetworks.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Takes its arguments by value so that the program's path can be put in front without touching the
// caller's list.
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}

// Counts line ends, not pieces of text: a message without a final line break would count as 0 and
// fail a test that asks for exactly one line.
int Lines(const std::string& s) {
    int n = 0;
    for (char c : s) n += c == '\n';
    return n;
}
}  // namespace

TEST(CommandLine, AHeadlessRunReachesTheMenuAndReports) {
    DataDir data;
    // The 5 s bar and the 1 s pause take 6 s, so 7 s leaves time for the menu to load. The report
    // goes to standard output and is parsed as a whole, so no log line may be mixed in with it.
    auto r = Game({"--headless", "--seconds", "7", "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "Menu");
    EXPECT_EQ(report["mode"], "free");
    EXPECT_EQ(report["outcome"], "none");
    EXPECT_TRUE(report["level_path"].is_null());
    EXPECT_NEAR(report["real_seconds"].get<double>(), 7.0, 0.02);
    // Exactly two scenes, in order of arrival: neither may be listed twice, and nothing may be
    // loaded after the menu.
    ASSERT_EQ(report["scenes"].size(), 2u);
    EXPECT_EQ(report["scenes"][0]["name"], "Splash");
    EXPECT_EQ(report["scenes"][1]["name"], "Menu");
    // The 5 s bar, then the 1 s pause, then a load that lands a frame or two later.
    double menuAt = report["scenes"][1]["t"].get<double>();
    EXPECT_GT(menuAt, 6.0);
    EXPECT_LT(menuAt, 6.2);
    for (const char* field : {"car", "level", "gold", "gems", "health", "distance_km", "frames",
                              "game_seconds", "wall_seconds", "events"})
        EXPECT_TRUE(report.contains(field)) << field;
    // A headless run keeps a real save file in its data directory, just where the prefs commands
    // look for it.
    EXPECT_TRUE(std::filesystem::exists(data / "save.db"));
}

TEST(CommandLine, PrefsReadsDefaultsAndKeepsWhatIsSet) {
    TempDir data;
    // Hands back the whole result, so that a check can look at the printed value or at the exit
    // status.
    auto get = [&](const std::string& key) { return Game({"prefs", "get", key, "--data-dir", data.path()}); };
    // Nothing has been stored yet, so these values are the defaults of known keys. The printed
    // text is the bare value and one line break, which lets a script use it directly.
    EXPECT_EQ(get("CareerUnlockedLevel").out, "1\n");
    EXPECT_EQ(get("Sound").out, "1\n");
    EXPECT_EQ(get("GameMode").out, "free\n");
    EXPECT_EQ(Game({"prefs", "set", "CurrentGold", "500", "--data-dir", data.path()}).status, 0);
    EXPECT_EQ(get("CurrentGold").out, "500\n");
    EXPECT_EQ(Game({"prefs", "set", "player7", "1", "--data-dir", data.path()}).status, 0);
    auto list = Game({"prefs", "list", "--data-dir", data.path()});
    // A line of the list is the key, the type and the value with tabs between them. Only the part
    // of interest is searched for, so other keys may be listed too.
    EXPECT_NE(list.out.find("CurrentGold\tint\t500"), std::string::npos) << list.out;
    EXPECT_NE(list.out.find("player7\tint\t1"), std::string::npos);
    EXPECT_EQ(Game({"prefs", "delete", "CurrentGold", "--data-dir", data.path()}).status, 0);
    // Deleting takes away the stored 500 and the default of 0 shows again; the key does not become
    // unknown.
    EXPECT_EQ(get("CurrentGold").out, "0\n");
    // A key that is neither stored nor known has no default to print and exits with 1, unlike a
    // known key that was merely not set.
    EXPECT_EQ(get("NoSuchKey").status, 1);
}

// Reading commands create nothing, and the list stays one line a key
// whatever a key or a value holds.
TEST(CommandLine, PrefsReadsCreateNothingAndListOneLineAKey) {
    TempDir base;
    // Only the parent directory exists. The path itself is left uncreated, so that its existence
    // after the two reads can be blamed on them alone.
    const std::string missing = base / "never-played";
    auto get = Game({"prefs", "get", "CurrentGold", "--data-dir", missing});
    EXPECT_EQ(get.status, 0) << get.err;
    EXPECT_EQ(get.out, "0\n");
    auto list = Game({"prefs", "list", "--data-dir", missing});
    EXPECT_EQ(list.status, 0) << list.err;
    EXPECT_EQ(list.out, "");
    EXPECT_FALSE(std::filesystem::exists(missing)) << "a read made the data directory";

    DataDir data;
    ASSERT_EQ(Game({"prefs", "set", "two\nlines", "a\tb\\c", "--data-dir", data.path()}).status, 0);
    auto escaped = Game({"prefs", "list", "--data-dir", data.path()});
    // The line break in the key comes out as a backslash and an n, the tab in the value as a
    // backslash and a t, and the backslash is doubled. The two real tabs left are the column
    // separators, so the line can be split without doubt.
    EXPECT_EQ(escaped.out, "two\\nlines\tstring\ta\\tb\\\\c\n");
}

TEST(CommandLine, BadArgumentsExitTwoWithOneLine) {
    TempDir data;
    // Scripts that are no plain file of a sane size: a pipe nobody writes, a device, 17 MB (sparse).
    ASSERT_EQ(mkfifo((data / "pipe.jsonl").c_str(), 0600), 0);
    // The file has to exist before its size can be set. The 17 MB are 17,825,792 bytes against a
    // limit of 16,777,216, and they are not written out, so the test stays quick.
    std::ofstream(data / "huge.jsonl").close();
    std::filesystem::resize_file(data / "huge.jsonl", 17u << 20);
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // Covers wrong values, empty values, unusable script files, missing words and bad balance
    // lists. A pipe without a writer would block a plain open for reading, and /dev/zero has no
    // end, so both must be refused by file type before their content is read.
    for (const Case& c : {
             Case{{"prefs", "set", "CurrentGold", "abc", "--data-dir", data.path()}, "whole number"},
             Case{{"prefs", "set", "Sound", "loud", "--data-dir", data.path()}, "number"},
             Case{{"prefs", "set", "player3", "1.5", "--data-dir", data.path()}, "whole number"},
             Case{{"prefs", "set", "CurrentGold", "-5", "--data-dir", data.path()}, "cannot be negative"},
             Case{{"prefs", "set", "CurrentGems", "-1", "--data-dir", data.path()}, "cannot be negative"},
             Case{{"prefs", "set", "TotalDistance", "-3.5", "--data-dir", data.path()}, "cannot be negative"},
             Case{{"--no-such-option"}, "--no-such-option"},
             Case{{"--seconds", "-3"}, "positive number"},
             Case{{"--seconds", "soon"}, "positive number"},
             Case{{"--seconds", "nan"}, "positive number"},
             Case{{"--data-dir", ""}, "must not be empty"},
             Case{{"--headless", "--mode", ""}, "must not be empty"},
             Case{{"--headless", "--mode", "CareerMode", "--level", ""}, "must not be empty"},
             Case{{"--headless", "--mode", "CareerMode", "--car", ""}, "must not be empty"},
             Case{{"--headless", "--scene", ""}, "must not be empty"},
             Case{{"--headless", "--report", ""}, "must not be empty"},
             Case{{"prefs", "get", "CurrentGold", "--data-dir", ""}, "must not be empty"},
             Case{{"--script", data / "missing.jsonl"}, "missing.jsonl"},
             Case{{"--headless", "--script", data / "pipe.jsonl"}, "not a regular file"},
             Case{{"--headless", "--script", "/dev/zero"}, "not a regular file"},
             Case{{"--headless", "--script", data / "huge.jsonl"}, "larger than 16 MB"},
             Case{{"prefs"}, "subcommand"},
             Case{{"--until-done"}, "--until-done needs --mode"},
             Case{{"balance", "--levels", "career:0-30", "--out", data / "b"}, "career has levels 0 to 29"},
             Case{{"balance", "--levels", "arena", "--out", data / "b"}, "\"arena\" is not a mode"},
             Case{{"balance", "--levels", "career:3-1", "--out", data / "b"}, "career:A-B"},
             Case{{"balance", "--seeds", "0"}, "--seeds"},
         }) {
        auto r = Game(c.args);
        // Status 2 means wrong usage, which keeps it apart from the 1 that prefs get returns for
        // an unknown key.
        EXPECT_EQ(r.status, 2) << c.args[0] << " " << r.err;
        // Exactly one line also rules out a help text or a log printed along with the message.
        EXPECT_EQ(Lines(r.err), 1) << r.err;
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
    // A wrong value changes nothing.
    EXPECT_EQ(Game({"prefs", "get", "CurrentGold", "--data-dir", data.path()}).out, "0\n");
}

TEST(CommandLine, ACorruptSaveIsMovedAsideAndTheGameStartsWithDefaults) {
    DataDir data;
    const std::string garbage = "this is not a save file, but it is somebody's data\n";
    {
        // The inner scope closes the stream, so the garbage is on disk before the game is started.
        std::ofstream out(data / "save.db");
        out << garbage;
    }
    auto r = Game({"--headless", "--seconds", "1", "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    // The run succeeds, but it must still name the file on standard error: the player would
    // otherwise see lost progress without a word about it.
    EXPECT_NE(r.err.find("save.db"), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["gold"], 0);
    int asideCount = 0;
    for (auto& entry : std::filesystem::directory_iterator(data.path())) {
        std::string name = entry.path().filename().string();
        // The name of the kept file has a varying end, so it is recognised by its beginning. This
        // also passes over a new save.db and whatever else lies in the directory.
        if (name.rfind("save.db.corrupt-", 0) != 0) continue;
        ++asideCount;
        std::ifstream in(entry.path());
        std::stringstream ss;
        ss << in.rdbuf();
        EXPECT_EQ(ss.str(), garbage) << "the bad file is kept as it was";
    }
    // Without this count the loop could match no file at all and the content check would silently
    // not run. It also rules out that several copies were made.
    EXPECT_EQ(asideCount, 1);
    // A second process opens the same directory, which shows that the save left behind by the
    // first can be read and holds the defaults.
    EXPECT_EQ(Game({"prefs", "get", "CareerUnlockedLevel", "--data-dir", data.path()}).out, "1\n");
}

TEST(ScriptLines, ParseInTimeOrderAndRefuseBadLines) {
    std::vector<ScriptLine> lines;
    std::string error;
    // The times are given as 3, 1.5, 2 and 4, with a blank line between. The result must have four
    // entries and not five, in the order 1.5, 2, 3, 4, so the click comes first and Escape third.
    ASSERT_TRUE(ParseScript(R"({"at": 3, "key": "Escape"}

{"at": 1.5, "click": "PauseGame"}
{"at": 2, "reward": true}
{"at": 4, "network": "none"})",
                            lines, error))
        << error;
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_EQ(lines[0].kind, ScriptLine::Kind::Click);
    EXPECT_EQ(lines[1].kind, ScriptLine::Kind::Reward);
    EXPECT_EQ(lines[2].key, KeyCode::Escape);
    EXPECT_EQ(lines[3].kind, ScriptLine::Kind::Network);
    EXPECT_EQ(lines[3].reachability, Application::Reachability::NotReachable);

    struct Bad {
        const char* text;
        const char* says;
    };
    // The messages are checked by their telling part. An x of 1921 is one past the canvas, whose
    // upper bound 1920 is itself allowed; the number 0 for the network fails like an unknown word;
    // and a move with only an x is refused, since press and move need both coordinates.
    for (Bad b :
         {Bad{"{\"click\": \"X\"}", "line 1: needs \"at\""}, Bad{"{\"at\": -1, \"click\": \"X\"}", "\"at\""},
          Bad{"not json", "not a JSON object"}, Bad{"{\"at\": 1, \"key\": \"NoSuchKey\"}", "unknown key"},
          Bad{"{\"at\": 1}", "needs one of"}, Bad{"{\"at\": 1, \"reward\": false}", "must be true"},
          Bad{"{\"at\": 1, \"network\": \"wifi\"}", "\"network\" must be"},
          Bad{"{\"at\": 1, \"network\": 0}", "\"network\" must be"},
          Bad{"{\"at\": 1, \"pointer\": \"drag\", \"x\": 1, \"y\": 1}", "press, move or release"},
          Bad{"{\"at\": 1, \"pointer\": \"press\"}", "needs \"x\" and \"y\""},
          Bad{"{\"at\": 1, \"pointer\": \"move\", \"x\": 5}", "needs \"x\" and \"y\""},
          Bad{"{\"at\": 1, \"pointer\": \"press\", \"x\": 1921, \"y\": 5}",
              "\"x\" must be a number from 0 to 1920"},
          Bad{"{\"at\": 1, \"pointer\": \"press\", \"x\": 5, \"y\": \"top\"}", "\"y\" must be a number"}}) {
        // Fresh variables for each case, so that an error text left by one bad line cannot make
        // the next one pass.
        std::vector<ScriptLine> out;
        std::string err;
        EXPECT_FALSE(ParseScript(b.text, out, err)) << b.text;
        EXPECT_NE(err.find(b.says), std::string::npos) << err;
    }
}

TEST_F(EngineTest, ScriptClicksTheFirstActiveButtonAndHoldsKeysForOneFrame) {
    int clicks = 0;
    auto* hidden = ctx.Create("PauseGame");
    // A click on the wrong button adds 100 instead of 1, so a failure shows which of the two was
    // hit. The hidden button is created first, to catch a search that takes the first name without
    // looking at whether it is active.
    hidden->AddComponent<Button>()->onClick.AddListener([&] { clicks += 100; });
    hidden->SetActive(false);
    ctx.Create("PauseGame")->AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
    std::vector<ScriptLine> lines;
    std::string error;
    // All three lines are due at time 0, so one frame has to carry out a click, a key and a click
    // that finds no button.
    ASSERT_TRUE(
        ParseScript("{\"at\": 0, \"click\": \"PauseGame\"}\n{\"at\": 0, \"key\": \"Escape\"}\n"
                    "{\"at\": 0, \"click\": \"Nowhere\"}",
                    lines, error));
    ScriptPlayer player(lines);
    // The player is called before the frame, because the key has to be in place when the frame
    // reads its input.
    player.BeforeFrame(0);
    ctx.Frames(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // A name without a button is a warning and not an error: the script goes on, and the player
    // still finishes below.
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Warning, "no active button named Nowhere"));
    player.BeforeFrame(0.02);
    ctx.Frames(1);
    // The script has no line that lets the key go; the player releases it by itself on the next
    // frame.
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    EXPECT_TRUE(player.finished());
}

// While a full-screen advert is up a script's clicks and keys land on it, as
// the window's would: a click is a click on the advert, and SkipAd skips it
// once its time is over.
TEST_F(EngineTest, UnderAFullScreenAdvertScriptClicksAndKeysLandOnIt) {
    int presses = 0, advertClicks = 0, hidden = 0;
    ctx.Create("PauseGame")->AddComponent<Button>()->onClick.AddListener([&] { ++presses; });
    // The test needs an advert to show, so the simulated network is set to fill requests. Should
    // the load fail all the same, the ASSERT further down stops the test before it waits for an
    // advert.
    AdSimulation::Primary().fillRate = 1;
    PrimaryAdNetwork::interstitial.clicked.AddListener([&](const AdInfo&) { ++advertClicks; });
    PrimaryAdNetwork::interstitial.hidden.AddListener([&](const AdInfo&) { ++hidden; });
    // The order counts: key, start, some time to start up, load, some time to load. Starting up
    // and loading take time on the game's clock, so the frames run in between are part of the
    // setup.
    PrimaryAdNetwork::SetSdkKey("local-key");
    PrimaryAdNetwork::Initialise();
    ctx.Seconds(1);
    PrimaryAdNetwork::LoadInterstitial("unit-0001");
    ctx.Seconds(1.5f);
    ASSERT_TRUE(PrimaryAdNetwork::IsInterstitialReady("unit-0001"));
    // Taken just before the advert is shown, so the script's times count from its start.
    const double t = Time::realtimeAsDouble;
    PrimaryAdNetwork::ShowInterstitial("unit-0001");
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(
        ParseScript("{\"at\": 0.5, \"click\": \"PauseGame\"}\n{\"at\": 0.6, \"key\": \"Escape\"}\n"
                    "{\"at\": 1, \"click\": \"SkipAd\"}\n{\"at\": 5.5, \"click\": \"SkipAd\"}",
                    lines, error))
        << error;
    // The player compares a line's time with the clock it is given, which has been running since
    // before the advert. Adding t turns "0.5 s into the advert" into a time on that clock.
    for (auto& l : lines) l.at += t;
    ScriptPlayer player(lines);
    bool escapeSeen = false;
    // Runs 0.1 s past the last line, long enough for the skip at 5.5 s to take effect.
    while (Time::realtimeAsDouble < t + 5.6) {
        player.BeforeFrame(Time::realtimeAsDouble);
        ctx.Frames(1);
        // A scripted key is held for one frame only, so it has to be looked for in each frame; a
        // single look after the loop would miss it.
        escapeSeen = escapeSeen || Input::GetKey(KeyCode::Escape);
    }
    EXPECT_EQ(presses, 0);
    EXPECT_FALSE(escapeSeen);
    // The two clicks are PauseGame at 0.5 s and SkipAd at 1 s, which comes too early to skip. The
    // SkipAd at 5.5 s closes the advert and is not counted as a click on it.
    EXPECT_EQ(advertClicks, 2) << "the game's button and the early skip both land on the advert";
    EXPECT_EQ(hidden, 1) << "skipped at 5.5 s, before it would close itself";
    EXPECT_TRUE(ctx.log().Contains("script: key Escape lands on the advert on screen"));
    EXPECT_TRUE(ctx.log().Contains("script: click SkipAd closes the advert"));
    player.BeforeFrame(Time::realtimeAsDouble);
    EXPECT_TRUE(player.finished());
}

TEST_F(EngineTest, ScriptPointerLinesPressMoveAndReleaseTheMouseOnTheCanvas) {
    // The script speaks in canvas units of 1920 by 1080, and this window is two thirds of that
    // size. Sizes that differ are needed here, or a missing conversion would go unnoticed.
    Screen::width = 1280;
    Screen::height = 720;
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(R"({"at": 0, "pointer": "press", "x": 960, "y": 540}
{"at": 0.1, "pointer": "move", "x": 1260, "y": 540}
{"at": 0.3, "pointer": "release"})",
                            lines, error))
        << error;
    ScriptPlayer player(lines);
    // Delivers the script's input first and then runs the frame that reads it, in the same order
    // as in the other script tests.
    auto frame = [&](double t) {
        player.BeforeFrame(t);
        ctx.Frames(1);
    };
    frame(0);
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    // 960 * 2 / 3 = 640 and 540 * 2 / 3 = 360. The point is the middle of the canvas, so it comes
    // out the same whether y is counted from the top or the bottom.
    EXPECT_NEAR(Input::mousePosition().x, 640, 1e-3f) << "the canvas middle is the window's";
    EXPECT_NEAR(Input::mousePosition().y, 360, 1e-3f);
    frame(0.1);
    EXPECT_TRUE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::mousePosition().x, 840, 1e-3f);
    // The move from 960 to 1260 is 300 canvas units or 200 window pixels, and the axis gives a
    // tenth of that.
    EXPECT_NEAR(Input::GetAxis("Mouse X"), 20, 1e-3f) << "200 window pixels";
    EXPECT_NEAR(Input::GetAxis("Mouse Y"), 0, 1e-3f);
    // No line is due at 0.2 s. The pointer stays put, so the axis must fall back to 0 while the
    // button remains held.
    frame(0.2);
    EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << "the axes turn for one frame";
    EXPECT_TRUE(Input::GetMouseButton(0));
    frame(0.3);
    EXPECT_FALSE(Input::GetMouseButton(0));
    EXPECT_NEAR(Input::mousePosition().x, 840, 1e-3f) << "a release without a point lets go where it is";
    // The log repeats the point as the script wrote it, in canvas units, and not the converted 840
    // and 360.
    EXPECT_TRUE(ctx.log().Contains("script: pointer move 1260 540"));
}

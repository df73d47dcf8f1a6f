// `dentworks balance`: the list of levels, the rows made of each run's end, the
// best of the seeds, the page, and the whole run through the real binary
// against single --autodrive --report runs.
#include "app/Balance.h"

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"

using nlohmann::json;

namespace {
// A file that cannot be opened gives an empty string rather than an error, because the copy then
// inserts no characters. Callers find out one step later: json::parse throws on empty text, and
// line counts or searches fail their checks.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The name is relative to content/layouts and carries its own subfolder, as in career/Level1.json.
// The path is built from a compile-time directory, so it reads the layouts of the source tree and
// not the copies a test writes into a data directory.
std::string ShippedLayout(const std::string& name) {
    return Slurp(std::string(DW_SOURCE_DIR) + "/content/layouts/" + name);
}

// What a run's report says of its level, as a row carries it.
const char* const kRunFields[] = {
    "coins_collected", "coins_placed", "damage",      "wheels_lost", "panels_lost",       "reward_gold",
    "reward_gems",     "gold_earned",  "gems_earned", "checkpoints", "checkpoints_passed"};

// Gives the report as text, since BalanceRunEnd carries what the process wrote rather than parsed
// JSON. Passing nullptr for the level run becomes a JSON null, which stands for a run in which no
// course was built.
std::string Report(const std::string& outcome, const json& levelRun) {
    return json{{"outcome", outcome}, {"level_run", levelRun}}.dump();
}
}  // namespace

TEST(BalanceLevels, ParseModesAndRangesOnce) {
    // An empty list of levels doubles as the mark of a refusal, so a row cannot expect success
    // with no levels. The message is matched as a part of the error, which leaves the rest of its
    // wording free.
    const struct {
        const char* list;
        std::vector<std::pair<std::string, int>> levels;  // empty: refused
        const char* says;
    } rows[] = {
        {"career:0-2", {{"CareerMode", 0}, {"CareerMode", 1}, {"CareerMode", 2}}, ""},
        {"demolition:4, career:7", {{"DemolitionMode", 4}, {"CareerMode", 7}}, ""},
        {"career:1,career:0-1", {{"CareerMode", 1}, {"CareerMode", 0}}, ""},
        {"demolition",
         {{"DemolitionMode", 0},
          {"DemolitionMode", 1},
          {"DemolitionMode", 2},
          {"DemolitionMode", 3},
          {"DemolitionMode", 4}},
         ""},
        {"career:29", {{"CareerMode", 29}}, ""},
        {"career:30", {}, "career has levels 0 to 29"},
        {"demolition:0-5", {}, "demolition has levels 0 to 4"},
        {"arena", {}, "\"arena\" is not a mode"},
        {"career:2-1", {}, "must be career, career:N or career:A-B"},
        {"career:-1", {}, "career:A-B"},
        {"career:x", {}, "career:A-B"},
        {"", {}, "no levels"},
        {" , ", {}, "no levels"},
    };
    for (const auto& row : rows) {
        std::vector<BalanceLevel> levels;
        std::string error;
        const bool ok = ParseBalanceLevels(row.list, levels, error);
        // Success has to coincide with a non-empty expectation, so this one check catches both a
        // good list refused and a bad list accepted.
        EXPECT_EQ(ok, !row.levels.empty()) << row.list << ": " << error;
        if (!ok) {
            EXPECT_NE(error.find(row.says), std::string::npos) << row.list << ": " << error;
            // The levels left behind by a refused list are not compared; what they hold after a
            // failure is no part of this test.
            continue;
        }
        // Pairs of plain values can be compared and printed by the test library. Order counts too:
        // "career:1,career:0-1" must give 1 and then 0, so the first mention fixes a level's place
        // and the repeat inside the range is dropped.
        std::vector<std::pair<std::string, int>> got;
        for (const BalanceLevel& l : levels) got.emplace_back(l.mode, l.level);
        EXPECT_EQ(got, row.levels) << row.list;
    }
    // Career indices past the fifteen courses play them again.
    EXPECT_EQ(BalanceLevelPath({"CareerMode", 0}), "Career/Level1");
    // Indices count from 0 and the names of the courses from 1. Index 18 is 18 - 15 = 3 in the
    // second round, hence Level4.
    EXPECT_EQ(BalanceLevelPath({"CareerMode", 18}), "Career/Level4");
    EXPECT_EQ(BalanceLevelPath({"DemolitionMode", 1}), "Demolish/Level2");
}

TEST(BalanceRows, SayHowEachRunEnded) {
    // The base report of a win. The other reports are copies with only the fields changed that
    // tell how the run ended, so a different row can be put down to those fields alone.
    const json won = {{"outcome_seconds", 23.5}, {"fail_cause", nullptr}, {"coins_placed", 10},
                      {"coins_collected", 9},    {"damage", 1.25},        {"wheels_lost", 1},
                      {"panels_lost", 2},        {"gold_earned", 6000},   {"gems_earned", 5},
                      {"reward_gold", 5000},     {"reward_gems", 5},      {"checkpoints", 10},
                      {"checkpoints_passed", 10}};
    json fell = won;
    fell["fail_cause"] = "fall";
    fell["checkpoints_passed"] = 4;
    // A run that was cut off has no time of outcome, so this field is null and the row's reason
    // has to quote the length of the run instead.
    json unfinished = won;
    unfinished["outcome_seconds"] = nullptr;
    unfinished["checkpoints_passed"] = 7;
    // Describes a process that ended by itself. The 300 seconds is the figure that the "time ran
    // out after 300 s" reason is expected to repeat.
    auto exited = [](int status, const std::string& report, const std::string& log = "") {
        BalanceRunEnd e;
        e.exited = true;
        e.status = status;
        e.report = report;
        e.logTail = log;
        e.seconds = 300;
        return e;
    };
    // The log holds two lines, and the expected reason quotes just the second. The exit fields
    // stay at their defaults, because a process ended by a signal has no exit status to give.
    BalanceRunEnd segv;
    segv.signal = 11;
    segv.logTail = "[info] one\n[error] the last thing it said";
    // Starts from a normal end to get the seconds filled in, then turns it into a timeout. Its
    // expected reason names 600 s, so that limit must not be taken from the 300 held here.
    BalanceRunEnd hung = exited(0, "");
    hung.exited = false;
    hung.timedOut = true;
    // The order of the checks matters for the later rows. Status 3 comes with a complete, winning
    // report and still counts as a crash, so the status outranks the report; and status 0 with a
    // report cut off in the middle is a crash as well.
    const struct {
        BalanceRunEnd end;
        const char* outcome;
        const char* reason;  // a part of it
    } rows[] = {
        {exited(0, Report("complete", won)), "complete", ""},
        {exited(0, Report("failed", fell)), "failed", "fell off the course at checkpoint 4 of 10"},
        {exited(0, Report("none", unfinished)), "unfinished",
         "time ran out after 300 s at checkpoint 7 of 10"},
        {exited(0, Report("none", nullptr), "[error] Career/Level9 is not available"), "failed",
         "no course was built: [error] Career/Level9 is not available"},
        {segv, "crashed",
         "ended by signal 11 (Segmentation fault); last logged: [error] the last thing it said"},
        {exited(3, Report("complete", won)), "crashed", "exited with status 3"},
        {exited(0, "{\"outco"), "crashed", "wrote no report"},
        {hung, "crashed", "did not end within 600 s"},
    };
    const BalanceLevel level{"CareerMode", 3};
    for (const auto& row : rows) {
        const json r = BalanceRow(level, 1, row.end);
        EXPECT_EQ(r["outcome"], row.outcome) << r.dump();
        // For the completed run the expected part is empty, and an empty string is found in any
        // string, so that row's reason is in effect left unchecked.
        EXPECT_NE(r["reason"].get<std::string>().find(row.reason), std::string::npos) << r.dump();
        EXPECT_EQ(r["level_path"], "Career/Level4");
        EXPECT_EQ(r["seed"], 1);
        // Only a crash makes the command itself fail. Failed and unfinished runs are results to be
        // reported, so a table holding just such a row exits with 0.
        EXPECT_EQ(BalanceExitStatus(json::array({r})), std::string(row.outcome) == "crashed" ? 1 : 0)
            << r.dump();
    }
    // A finished run's numbers are its report's.
    const json r = BalanceRow(level, 0, exited(0, Report("complete", won)));
    // The time comes from the report's outcome_seconds, 23.5, and not from the 300 seconds of the
    // run's end.
    EXPECT_EQ(r["seconds"], 23.5);
    for (const char* f : kRunFields) EXPECT_EQ(r[f], won[f]) << f;
    // The reason is put together from file, line, field and message in that order, which is why
    // they are passed separately here.
    const json broken = BrokenLayoutRow(level, 0, "L.json", 2, "length", "must be a number, not \"long\"");
    EXPECT_EQ(broken["outcome"], "layout error");
    EXPECT_EQ(broken["reason"], "L.json, line 2, length: must be a number, not \"long\"");
    EXPECT_EQ(BalanceExitStatus(json::array({broken})), 0) << "a broken layout is a row, not a crash";
}

TEST(BalanceRows, TheBestSeedIsTheFastestWinThenTheLeastDamage) {
    // Builds a row with just enough fields for picking the best seed and for the economy. The
    // earnings are the same in all rows, so they cannot influence which seed is picked.
    auto row = [](int level, int seed, const char* outcome, double seconds, double damage) {
        return json{{"mode", "CareerMode"}, {"level", level},   {"seed", seed},        {"outcome", outcome},
                    {"seconds", seconds},   {"damage", damage}, {"gold_earned", 1000}, {"gems_earned", 2}};
    };
    // Level 0 has a failure at 10 s that is quicker than both wins, so wins must be sorted out
    // before times are compared; of the wins, 25 s beats 30 s in spite of damage 9 against 5.
    // Level 1 ties at 40 s, so damage 1 beats 3. Level 2 has no win at all.
    const json rows =
        json::array({row(0, 0, "failed", 10, 0), row(0, 1, "complete", 30, 5), row(0, 2, "complete", 25, 9),
                     row(1, 0, "complete", 40, 3), row(1, 1, "complete", 40, 1),
                     row(2, 0, "unfinished", 0, 0), row(2, 1, "failed", 0, 0)});
    const json best = BestOfSeeds(rows);
    ASSERT_EQ(best.size(), 3u);
    EXPECT_EQ(best[0]["seed"], 2);
    EXPECT_EQ(best[0]["wins"], 2);
    EXPECT_EQ(best[0]["seeds"], 3);
    EXPECT_EQ(best[1]["seed"], 1);
    EXPECT_EQ(best[2]["seed"], 0) << "no win: the first row stands";
    EXPECT_EQ(best[2]["wins"], 0);
    // The economy counts won levels only: 1000 coins and 2 gems a level.
    const json economy = Economy(best);
    // Level 2's best row also carries 1000 gold although it was not won. Were it counted, the
    // total would be 3000 over two wins, or 1500 a level.
    EXPECT_EQ(economy["levels_won"], 2);
    EXPECT_DOUBLE_EQ(economy["coins_per_level"].get<double>(), 1000);
    ASSERT_FALSE(economy["cars"].empty());
    // The number of levels a car costs is its price divided by what a level earns in the car's own
    // currency. The tolerance of 0.006 leaves room for a figure rounded to two decimals, which is
    // off by at most 0.005.
    for (const json& car : economy["cars"]) {
        const double per = car["currency"] == "gems" ? 2 : 1000;
        EXPECT_NEAR(car["levels"].get<double>(), car["price"].get<double>() / per, 0.006) << car.dump();
    }
    // The first entry has to be the store's video, as the check goes by position. At 1000 coins a
    // level its 10000 coins are worth 10000 / 1000 = 10 levels.
    const json& store = economy["videos"][0];
    EXPECT_EQ(store["screen"], "store");
    EXPECT_NEAR(store["levels"].get<double>(), 10, 0.006) << "a 10000-coin video is worth ten levels here";
}

TEST(BalancePage, IsSelfContainedAndShowsEveryRow) {
    json runs = json::array();
    // Angle brackets are put both in the file name and in the message, so two parts of the reason
    // have to be escaped on the page.
    runs.push_back(BrokenLayoutRow({"CareerMode", 1}, 0, "a<b>.json", 3, "pieces[0].width", "must be <60"));
    json balance = {
        {"levels_asked", "career:1"}, {"seeds", 1}, {"jobs", 1}, {"wall_seconds", 0.5}, {"runs", runs}};
    // The economy is worked out from the best rows, so these have to be filled in first. With a
    // broken layout as the only run no level is won, and the page still has to come out of an
    // economy without earnings.
    balance["levels"] = BestOfSeeds(runs);
    balance["economy"] = Economy(balance["levels"]);
    const std::string html = BalanceHtml(balance);
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // These are the ways in which a page would run code or pull in another file. The search covers
    // the whole text, so even a plain link would fail it.
    for (const char* fetches : {"<script", "src=", "href=", "url(", "@import"})
        EXPECT_EQ(html.find(fetches), std::string::npos) << fetches;
    EXPECT_NE(html.find("a&lt;b&gt;.json, line 3, pieces[0].width: must be &lt;60"), std::string::npos)
        << "the reason is shown, escaped";
    EXPECT_EQ(html.find("a<b>"), std::string::npos);
}

// The Done-when run: both files with a row per level and seed, each row what a
// single run of that level and seed reports; then a data directory whose
// changed layout is played in place of the shipped one and whose broken one is
// a row with its reason.
TEST(BalanceCommand, RowsMatchSingleRunsAndABrokenLayoutIsAFailedRow) {
    TempDir dir;
    // Both balance commands below use this directory. The first finds it without layouts of its
    // own; the second finds the changed copies that are written into it in between.
    const std::string data = AdFreeDataDir(dir / "data");
    const std::string out = dir / "out";
    // Three levels with two seeds make six runs, three of them at a time. They may end in any
    // order, yet the rows must come out by level and then by seed, as the loop below works out
    // both from the row's position.
    auto r = RunProcess({GameBinary(), "balance", "--levels", "career:0-2", "--seeds", "2", "--out", out,
                         "--data-dir", data, "--jobs", "3"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("6/6 done"), std::string::npos) << "progress on standard error: " << r.err;
    const json balance = json::parse(Slurp(out + "/balance.json"));
    const json& rows = balance["runs"];
    ASSERT_EQ(rows.size(), 6u);
    std::istringstream csv(Slurp(out + "/balance.csv"));
    std::vector<std::string> lines;
    for (std::string line; std::getline(csv, line);) lines.push_back(line);
    ASSERT_EQ(lines.size(), 7u);
    // Searching backwards from position 0 can only match at the very start, so a result of 0 means
    // that the line begins with this text.
    EXPECT_EQ(lines[0].rfind("mode,level,level_path,seed,outcome,seconds,", 0), 0u) << lines[0];
    const std::string html = Slurp(out + "/balance.html");
    EXPECT_NE(html.find("<svg"), std::string::npos);
    for (size_t i = 0; i < rows.size(); ++i) {
        const json& row = rows[i];
        // With two seeds a level, row 3 is level 3 / 2 = 1 and seed 3 % 2 = 1.
        const int level = static_cast<int>(i / 2), seed = static_cast<int>(i % 2);
        EXPECT_EQ(row["level"], level);
        EXPECT_EQ(row["seed"], seed);
        EXPECT_EQ(
            lines[i + 1].rfind("CareerMode," + std::to_string(level) + ",Career/Level" +
                                   std::to_string(level + 1) + "," + std::to_string(seed) + ",complete,",
                               0),
            0u)
            << lines[i + 1];
        ASSERT_EQ(row["outcome"], "complete") << row.dump();
        // The same level, seed, car and time limit as the balance run used. A data directory of
        // its own for each single run keeps progress saved by one from reaching the next.
        auto single = RunProcess({GameBinary(), "--headless", "--mode", "CareerMode", "--level",
                                  std::to_string(level), "--car", "0", "--autodrive", "--seed",
                                  std::to_string(seed), "--seconds", "300", "--until-done", "--report", "-",
                                  "--data-dir", AdFreeDataDir(dir / ("single" + std::to_string(i)))});
        ASSERT_EQ(single.status, 0) << single.err;
        const json report = json::parse(single.out);
        EXPECT_EQ(report["outcome"], "complete");
        EXPECT_LT(report["real_seconds"].get<double>(), 60)
            << "--until-done ends the run once the level has paid";
        EXPECT_TRUE(report["level_watch"].is_null()) << "headless runs do not watch the level files";
        const json& run = report["level_run"];
        // This pair is compared by itself because the row and the report name the time
        // differently. The comparison is exact, so two separate processes must play the same level
        // and seed identically.
        EXPECT_EQ(row["seconds"], run["outcome_seconds"]) << i;
        for (const char* f : kRunFields) EXPECT_EQ(row[f], run[f]) << f << " of row " << i;
        // Two runs that both earned nothing would agree as well; this makes sure that the fields
        // compared above hold real results.
        EXPECT_GT(run["reward_gold"].get<int>(), 0);
        EXPECT_GT(run["coins_collected"].get<int>(), 0);
    }
    ASSERT_EQ(balance["levels"].size(), 3u);

    // The designer's copies: Level1 with two coins, Level2 broken.
    std::filesystem::create_directories(data + "/layouts/career");
    const std::string level1 = ShippedLayout("career/Level1.json");
    // The edit goes by the layout of the shipped text: the key must be indented by two spaces, and
    // the whole list must stand on one line, because everything up to the next line break is
    // replaced.
    const size_t coinsAt = level1.find("  \"coins\":");
    ASSERT_NE(coinsAt, std::string::npos);
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // well before the game reads it.
    std::ofstream(data + "/layouts/career/Level1.json") << level1.substr(0, coinsAt) +
                                                               "  \"coins\": [[0.0, 35.0], [0.0, 65.0]],\n" +
                                                               level1.substr(level1.find('\n', coinsAt) + 1);
    const std::string level2 = ShippedLayout("career/Level2.json");
    // The number is swapped for a string and the text goes on from the next comma, so length must
    // not be the last field of its object. Apart from this one value the file stays valid JSON.
    const size_t lengthAt = level2.find("\"length\": ");
    ASSERT_NE(lengthAt, std::string::npos);
    const std::string broken =
        level2.substr(0, lengthAt) + "\"length\": \"long\"" + level2.substr(level2.find(',', lengthAt));
    std::ofstream(data + "/layouts/career/Level2.json") << broken;
    // The line number is one more than the line breaks before the field. Counting in the broken
    // text works with an offset found in the shipped one, as the two are equal up to that point.
    int brokenLine = 1;
    for (size_t i = 0; i < lengthAt; ++i) brokenLine += broken[i] == '\n';

    // Writes into the same output directory as before, so the two rows expected below also show
    // that the earlier file with six rows was replaced.
    r = RunProcess({GameBinary(), "balance", "--levels", "career:0-1", "--seeds", "1", "--out", out,
                    "--data-dir", data});
    ASSERT_EQ(r.status, 0) << "a broken layout is reported, not a crash: " << r.err;
    const json again = json::parse(Slurp(out + "/balance.json"));
    ASSERT_EQ(again["runs"].size(), 2u);
    const json& changed = again["runs"][0];
    EXPECT_EQ(changed["outcome"], "complete") << changed.dump();
    EXPECT_EQ(changed["coins_placed"], 2) << "the data directory's layout is the one played";
    const json& failed = again["runs"][1];
    EXPECT_EQ(failed["outcome"], "layout error");
    const std::string file = data + "/layouts/career/Level2.json";
    EXPECT_EQ(failed["reason"],
              file + ", line " + std::to_string(brokenLine) + ", length: must be a number, not \"long\"");
    EXPECT_EQ(failed["layout_error"]["line"], brokenLine);
    EXPECT_EQ(failed["layout_error"]["field"], "length");
    // The level was not played, so the time is null and not 0, which would read like a very fast
    // run.
    EXPECT_EQ(failed["seconds"], nullptr);
    // The CSV keeps the quoted reason in one field.
    EXPECT_NE(Slurp(out + "/balance.csv")
                  .find(",\"" + file + ", line " + std::to_string(brokenLine) +
                        ", length: must be a number, not \"\"long\"\"\""),
              std::string::npos)
        << Slurp(out + "/balance.csv");
    EXPECT_NE(Slurp(out + "/balance.html").find("layout error"), std::string::npos);
}

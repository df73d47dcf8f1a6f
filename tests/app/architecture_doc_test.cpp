// docs/ARCHITECTURE.md holds the team's contracts. These tests read its tables
// and hold them against the code and one short headless run, so a contract that
// changes without its document (or the other way round) fails here.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/Script.h"
#include "content/Content.h"
#include "content/levels/CourseLayout.h"
#include "core/PrefsManager.h"
#include "missions/MissionReminder.h"
#include "platform/Scene.h"
#include "platform/widgets/RewardCalendar.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace fs = std::filesystem;

namespace {
using Row = std::vector<std::string>;
using Names = std::set<std::string>;

// A file that can't be opened gives an empty string rather than an error, so a wrong path only
// shows in what the caller then fails to find in the text.
std::string Slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

const fs::path kRoot = DW_SOURCE_DIR;

// The document is read on the first call and kept for the whole test process, so every lookup sees
// the same text.
const std::string& Doc() {
    static const std::string doc = Slurp(kRoot / "docs" / "ARCHITECTURE.md");
    return doc;
}

// Newlines are dropped and blank lines kept: "a\n\nb\n" gives "a", "" and "b", with no extra empty
// line for the final newline.
std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) out.push_back(line);
    return out;
}

// Strips spaces and tabs only. The early return covers a blank string; after it the second search
// must find a character, so the length can't go wrong.
std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// The text under the heading titled `title`, up to the next heading of the same
// or a higher level; empty (and a test failure) when there is no such heading.
std::string Section(const std::string& title) {
    std::string out;
    // Zero means the heading has not been found yet; afterwards this holds its number of hashes.
    int level = 0;
    bool inFence = false;
    for (const std::string& line : Lines(Doc())) {
        // Fences are tracked because a `#` line inside a shell block is a comment there, and would
        // otherwise end the section early.
        if (line.rfind("```", 0) == 0) inFence = !inFence;
        if (!inFence && line.rfind('#', 0) == 0) {
            const size_t hashes = line.find_first_not_of('#');
            const int l = static_cast<int>(hashes);
            // For a title at level 2, a following `##` or `#` line ends the section, while a `###`
            // line stays part of the returned text.
            if (level && l <= level) break;
            if (!level && Trim(line.substr(hashes)) == title) {
                level = l;
                continue;
            }
        }
        if (level) out += line + "\n";
    }
    // This has to be an EXPECT, since gtest's ASSERT macros need a function returning void. The
    // caller goes on with an empty text.
    EXPECT_NE(level, 0) << "docs/ARCHITECTURE.md has no heading \"" << title << "\"";
    return out;
}

// The rows of the first table in `text`, cell by cell, without its header and rule.
std::vector<Row> Table(const std::string& text) {
    std::vector<Row> rows;
    bool started = false;
    for (const std::string& line : Lines(text)) {
        // Only lines with the pipe in their first column count as rows. Prose before the table is
        // skipped, and the first other line after it ends the table.
        if (line.rfind('|', 0) != 0) {
            if (started) break;
            continue;
        }
        started = true;
        Row cells;
        std::string cell;
        // Starting at 1 skips the leading pipe, and each later separator closes the cell before
        // it, so a row must end in a pipe to keep its last cell. "| `a|b` | int |" gives "`a|b`"
        // and "int".
        for (size_t i = 1; i < line.size(); ++i) {
            // A | inside a code span belongs to the cell.
            if (line[i] == '|' && std::count(cell.begin(), cell.end(), '`') % 2 == 0) {
                cells.push_back(Trim(cell));
                cell.clear();
            } else {
                cell += line[i];
            }
        }
        rows.push_back(cells);
    }
    // The first two rows are the header and the dashes under it. A table with nothing below them
    // ends up empty and fails the check that follows.
    if (rows.size() >= 2) rows.erase(rows.begin(), rows.begin() + 2);
    EXPECT_FALSE(rows.empty()) << "no table in:\n" << text;
    return rows;
}

// The first `code` span of a cell.
std::string Code(const std::string& cell) {
    // "`--level` n" gives "--level". A cell without a complete pair of backticks gives an empty
    // string.
    const size_t a = cell.find('`');
    if (a == std::string::npos) return {};
    const size_t b = cell.find('`', a + 1);
    return b == std::string::npos ? std::string() : cell.substr(a + 1, b - a - 1);
}

// Chains Section, Table and Code. The result is a set, so the order of rows and repeated names
// don't matter to the comparisons, but a first cell without a code span adds an empty name that
// shows up as a difference.
Names FirstColumn(const std::string& title) {
    Names names;
    for (const Row& row : Table(Section(title))) names.insert(Code(row.at(0)));
    return names;
}

// The body of the first fenced block of that language in `text`.
std::string Fenced(const std::string& text, const std::string& language) {
    // The newline is part of the search text, so the language must be the last thing on the
    // fence's line.
    const std::string open = "```" + language + "\n";
    const size_t a = text.find(open);
    if (a == std::string::npos) return {};
    const size_t body = a + open.size();
    // The body keeps its last newline. Without a closing fence, the search gives npos and the
    // length becomes so large that substr returns the rest of the text.
    return text.substr(body, text.find("```", body) - body);
}

// Collects capture group 1 of each match, so a pattern passed here must have a group around the
// part that is wanted.
Names Matches(const std::string& text, const std::regex& re) {
    Names out;
    for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.insert((*it)[1]);
    return out;
}

// Used for failure messages; the names come out sorted because they are held in a set.
std::string Joined(const Names& names) {
    std::string out;
    for (const auto& n : names) out += (out.empty() ? "" : ", ") + n;
    return out;
}

// The game's sources (not the tests), for scans of what the code reads and writes.
std::string AllSources() {
    std::string all;
    // Sources are found through this list of top-level folders, so a new one must be added here
    // before the scans for save keys and settings keys cover it.
    for (const char* dir : {"platform", "core", "level", "missions", "damage", "camera", "driving", "ai",
                            "menu", "ads", "services", "effects", "content", "app"})
        for (auto& entry : fs::recursive_directory_iterator(kRoot / dir))
            if (entry.path().extension() == ".cpp" || entry.path().extension() == ".h")
                all += Slurp(entry.path());
    return all;
}

// Runs the real game binary with these arguments and waits for its result. The vector is taken by
// value, so putting the program name in front leaves the caller's list alone.
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}
}  // namespace

TEST(ArchitectureDoc, ListsExactlyTheOptionsAndPrefsSubcommandsOfTheHelp) {
    auto help = Game({"--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    // Option lines of the help start with two spaces and a dash.
    Names inHelp;
    // The group includes the two dashes, so that the matches are spelled as in the document's code
    // spans.
    const std::regex option(R"((--[a-z][a-z-]*))");
    for (const std::string& line : Lines(help.out))
        if (line.rfind("  -", 0) == 0) {
            // Cuts the line at the first space after the long option, so options mentioned in its
            // description don't count: "  -h, --help  see --mode" is cut to "  -h, --help". A line
            // with only a short option adds nothing.
            Names found = Matches(line.substr(0, line.find(' ', line.find("--"))), option);
            inHelp.insert(found.begin(), found.end());
        }
    ASSERT_FALSE(inHelp.empty()) << help.out;
    EXPECT_EQ(FirstColumn("Options"), inHelp)
        << "the Options table and `dentworks --help` differ; help has: " << Joined(inHelp);

    auto prefsHelp = Game({"prefs", "--help"});
    ASSERT_EQ(prefsHelp.status, 0) << prefsHelp.err;
    Names subcommands;
    // Set by the "Subcommands:" line; from there on indented lines are entries, and the first line
    // that isn't indented ends the list.
    bool inList = false;
    for (const std::string& line : Lines(prefsHelp.out)) {
        if (line == "Subcommands:") {
            inList = true;
        } else if (inList && line.rfind("  ", 0) == 0) {
            subcommands.insert(Trim(line).substr(0, Trim(line).find(' ')));
        } else if (inList) {
            break;
        }
    }
    Names documented;
    // A documented usage is a whole phrase, of which only the second word is compared: "prefs get
    // KEY" adds "get". Several rows for one subcommand collapse into one name.
    for (const std::string& usage : FirstColumn("The prefs subcommand")) {
        std::istringstream words(usage);
        std::string prefs, sub;
        words >> prefs >> sub;
        EXPECT_EQ(prefs, "prefs") << usage;
        documented.insert(sub);
    }
    EXPECT_EQ(documented, subcommands) << "`dentworks prefs --help` has: " << Joined(subcommands);
}

TEST(ArchitectureDoc, ListsExactlyTheOptionsOfTheBalanceHelp) {
    auto help = Game({"balance", "--help"});
    ASSERT_EQ(help.status, 0) << help.err;
    Names inHelp;
    for (const std::string& line : Lines(help.out))
        if (line.rfind("  -", 0) == 0) {
            // The same cut as for the main help: the text after the option's name is left out
            // before matching.
            Names found =
                Matches(line.substr(0, line.find(' ', line.find("--"))), std::regex(R"((--[a-z][a-z-]*))"));
            inHelp.insert(found.begin(), found.end());
        }
    ASSERT_FALSE(inHelp.empty()) << help.out;
    EXPECT_EQ(FirstColumn("The balance subcommand"), inHelp)
        << "the balance table and `dentworks balance --help` differ; help has: " << Joined(inHelp);
}

TEST(ArchitectureDoc, ScriptKindsAndInputValuesAreTheOnesTheParserKnows) {
    std::vector<ScriptLine> lines;
    std::string error;
    // The parser names every kind it knows when a line has none, and every input value when one is unknown.
    ASSERT_FALSE(ParseScript(R"({"at": 1})", lines, error));
    // Each lowercase word in double quotes in the message is taken for a kind, so the error text
    // is part of what this test relies on: quoting some other word there would make it fail.
    EXPECT_EQ(FirstColumn("Script-line kinds"), Matches(error, std::regex(R"re("([a-z]+)")re")))
        << "the parser says: " << error;
    error.clear();
    ASSERT_FALSE(ParseScript(R"({"at": 1, "input": {"no_such_value": 1}})", lines, error));
    // The list of values starts at the parenthesis. Cutting there keeps the words before it out of
    // the match. The pattern takes runs of lowercase letters, so a name with an underscore would
    // be split in two.
    const std::string known = error.substr(error.find('('));
    EXPECT_EQ(FirstColumn("Input values"), Matches(known, std::regex(R"(([a-z]+))")))
        << "the parser says: " << error;
}

TEST(ArchitectureDoc, ItsScriptExampleRunsAndTheReportHasExactlyTheListedHeadlessFields) {
    // The same text is used twice: parsed here in the test to know what to expect, then written to
    // a file for the game to run.
    const std::string script = Fenced(Section("Script-line example"), "jsonl");
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(script, lines, error)) << error << "\n" << script;
    // The example shows every kind.
    Names kinds;
    for (const ScriptLine& l : lines)
        kinds.insert(l.kind == ScriptLine::Kind::Click     ? "click"
                     : l.kind == ScriptLine::Kind::Key     ? "key"
                     : l.kind == ScriptLine::Kind::Reward  ? "reward"
                     : l.kind == ScriptLine::Kind::Pointer ? "pointer"
                     : l.kind == ScriptLine::Kind::Network ? "network"
                                                           : "input");
    EXPECT_EQ(kinds, FirstColumn("Script-line kinds")) << "the example leaves a kind out";

    // The example command of the Command line section that runs `run.jsonl`.
    std::vector<std::string> args;
    for (const std::string& line : Lines(Fenced(Section("Examples"), "sh"))) {
        // Other example commands are passed over. The chosen one is split at whitespace, not by a
        // shell, so quoted arguments with spaces would not work in it; a trailing `#` comment is
        // cut off first.
        if (line.find("--script run.jsonl") == std::string::npos) continue;
        std::istringstream words(line.substr(0, line.find('#')));
        std::string word;
        words >> word;
        // The program's name is checked and then dropped, because Game puts the path of the built
        // binary in its place.
        ASSERT_EQ(word, "dentworks") << line;
        while (words >> word) args.push_back(word);
    }
    ASSERT_FALSE(args.empty()) << "no example command runs run.jsonl";
    TempDir dir;
    {
        // The inner scope closes the stream, so the script is completely on disk before the game
        // starts.
        std::ofstream out(dir / "run.jsonl");
        out << script;
    }
    // The document's relative file name is replaced by the path in the temporary folder; it must
    // stand as a word of its own to be recognised.
    for (std::string& a : args)
        if (a == "run.jsonl") a = dir / "run.jsonl";
    args.insert(args.end(), {"--data-dir", AdFreeDataDir(dir / "data")});
    auto r = Game(args);
    ASSERT_EQ(r.status, 0) << r.err;

    // Every line was carried out, none was refused or found nothing.
    for (const ScriptLine& l : lines) {
        // The text expected on stderr for each line. The last branch takes whatever kind is left,
        // as in the mapping above, so a new kind needs its own case in both. Being a substring
        // search, one message satisfies two identical script lines.
        const std::string applied = l.kind == ScriptLine::Kind::Click     ? "script: click " + l.name
                                    : l.kind == ScriptLine::Kind::Key     ? "script: key " + l.name
                                    : l.kind == ScriptLine::Kind::Reward  ? "script: rewarded video pays"
                                    : l.kind == ScriptLine::Kind::Pointer ? "script: pointer "
                                    : l.kind == ScriptLine::Kind::Network ? "script: network " + l.name
                                                                          : "script: input ";
        EXPECT_NE(r.err.find(applied), std::string::npos) << applied << " missing from\n" << r.err;
    }
    // Messages of lines that were carried out begin with "script: ", so they can't match this
    // text.
    EXPECT_EQ(r.err.find("script line "), std::string::npos) << r.err;

    // With exceptions turned off, bad JSON gives a discarded value that is not an object, and the
    // next check prints the raw output.
    auto report = nlohmann::json::parse(r.out, nullptr, false);
    ASSERT_TRUE(report.is_object()) << r.out;
    Names fields;
    // Only top-level names are compared; fields inside nested objects are not looked at.
    for (auto& [key, value] : report.items()) fields.insert(key);
    EXPECT_EQ(FirstColumn("Headless report fields"), fields) << "the headless report has: " << Joined(fields);
    // What the example says of the run: one second of it spent paused.
    EXPECT_NEAR(report["real_seconds"].get<double>(), 6.0, 0.02);
    EXPECT_NEAR(report["game_seconds"].get<double>(), 5.0, 0.05);
}

TEST(ArchitectureDoc, WindowedReportFieldsAreTheOnesTheWindowAdds) {
    // These fields are read from the source text, not from a run. The pattern sees only
    // assignments of the form `r["name"] =`, so a field written through a variable of another name
    // goes unnoticed.
    const Names written = Matches(Slurp(kRoot / "app" / "desktop" / "DesktopLoop.cpp"),
                                  std::regex(R"re(\br\["([a-z_]+)"\]\s*=)re"));
    ASSERT_FALSE(written.empty());
    EXPECT_EQ(FirstColumn("Windowed report fields"), written)
        << "the window's report adds: " << Joined(written);
    for (const auto& f : FirstColumn("Headless report fields"))
        EXPECT_EQ(written.count(f), 0u) << f << " is in both tables";
}

TEST(ArchitectureDoc, TheFrameOrderIsTheOneTheEngineWritesDown) {
    // The numbered steps of the comment above Engine::RunFrame.
    const std::string header = Slurp(kRoot / "platform" / "Engine.h");
    // The steps are whatever comment lines lie between this phrase and the declaration of
    // RunFrame, so rewording the phrase in the header breaks the test.
    const size_t from = header.find("in this order:");
    const size_t to = header.find("void RunFrame(");
    ASSERT_NE(from, std::string::npos);
    ASSERT_NE(to, std::string::npos);
    std::vector<std::string> engineSteps;
    for (std::string line : Lines(header.substr(from, to - from))) {
        line = Trim(line);
        if (line.rfind("//", 0) != 0) continue;
        line = Trim(line.substr(2));
        std::smatch m;
        // "3. Do this" is stored as "Do this", so the order is compared but not the numbers. A
        // comment line without a number continues the step before it and is joined with one space.
        if (std::regex_match(line, m, std::regex(R"((\d+)\.\s+(.*))")))
            engineSteps.push_back(m[2]);
        else if (!engineSteps.empty() && !line.empty())
            engineSteps.back() += " " + line;
    }
    std::vector<std::string> docSteps;
    for (const std::string& line : Lines(Section("One frame"))) {
        std::smatch m;
        // Wrapped lines are not joined here, so each step in the document must stay on one line,
        // however long.
        if (std::regex_match(line, m, std::regex(R"((\d+)\.\s+(.*))"))) docSteps.push_back(m[2]);
    }
    EXPECT_EQ(docSteps, engineSteps);
    // Two empty lists would be equal as well; the fixed count rules that out, and has to change
    // along with the number of steps.
    EXPECT_EQ(engineSteps.size(), 11u);
}

TEST_F(EngineTest, TheArchitectureDocListsEverySceneWithItsBuildIndex) {
    RegisterContent();
    Names documented;
    for (const Row& row : Table(Section("Scenes"))) {
        const std::string name = Code(row.at(0));
        documented.insert(name);
        EXPECT_EQ(SceneManager::NameOfBuildIndex(std::stoi(row.at(1))), name) << row.at(1);
    }
    // The other direction: each index from 0 to 99 that has a scene name must be in the table. A
    // scene with a higher index would not be noticed here.
    for (int index = 0; index < 100; ++index) {
        const std::string name = SceneManager::NameOfBuildIndex(index);
        if (!name.empty()) {
            EXPECT_EQ(documented.count(name), 1u)
                << name << " (build index " << index << ") is not documented";
        }
    }
}

TEST(ArchitectureDoc, SaveKeysAreTheGamesKeysWithTheirTypesAndDefaults) {
    std::map<std::string, Row> rows;
    // The columns are key, type and default. If a key appears twice, its last row is the one that
    // is checked.
    for (const Row& row : Table(Section("Save keys"))) rows[Code(row.at(0))] = row;
    auto typeName = [](StoreType t) {
        return t == StoreType::Int ? "int" : t == StoreType::Float ? "float" : "string";
    };
    // The ASSERT inside leaves only this lambda, so one undocumented key doesn't stop the checks
    // of the others.
    auto check = [&](const PrefsManager::KeyInfo& k, const std::string& key) {
        auto it = rows.find(key);
        ASSERT_NE(it, rows.end()) << key << " is not in the Save keys table";
        const Row& row = it->second;
        EXPECT_EQ(row.at(1), typeName(k.type)) << key;
        if (k.type == StoreType::Int)
            EXPECT_EQ(std::stoi(row.at(2)), k.intDefault) << key;
        else if (k.type == StoreType::Float)
            EXPECT_FLOAT_EQ(std::stof(row.at(2)), k.floatDefault) << key;
        else
            EXPECT_EQ(Code(row.at(2)), k.stringDefault) << key;
    };
    for (const auto& k : PrefsManager::KnownKeys()) check(k, k.key);
    // A prefix stands for a family of numbered keys and is documented once, with "<n>" in place of
    // the number.
    for (const auto& p : PrefsManager::KeyPrefixes()) check(p, std::string(p.key) + "<n>");
    // Keys that their components keep themselves.
    const Names calendar{RewardCalendar::kLastDayKey, RewardCalendar::kStreakKey,
                         RewardCalendar::kTimedIndexKey, RewardCalendar::kTimedLastKey,
                         MissionReminder::kMissionIndexKey};
    // For these keys only the presence of a row is checked, not its type or default.
    for (const auto& key : calendar)
        EXPECT_EQ(rows.count(key), 1u) << key << " is not in the Save keys table";

    // Nothing documented that the game does not store.
    for (const auto& [key, row] : rows) {
        // Replaces the "<n>" by a sample number: a row "Abc<n>" is accepted if the game knows the
        // key "Abc1".
        const bool perCar =
            key.ends_with("<n>") && PrefsManager::FindKey(key.substr(0, key.size() - 3) + "1");
        const bool pattern = key.starts_with("<");  // a key made from an object's field
        EXPECT_TRUE(PrefsManager::FindKey(key) || perCar || pattern || calendar.count(key)) << key;
    }
    // Keys written straight to the store by their text would escape the tables above.
    const Names literal = Matches(AllSources(), std::regex(R"re(\bPrefs::\w+\(\s*"([^"]+)")re"));
    for (const auto& key : literal) EXPECT_EQ(rows.count(key), 1u) << key << " is stored but not documented";
}

TEST(ArchitectureDoc, SettingsKeysAreTheContentFilesKeysAndTheOnesTheCodeReads) {
    // The last two arguments turn exceptions off and let the file contain comments.
    auto file = nlohmann::json::parse(Slurp(kRoot / "content" / "settings.json"), nullptr, false, true);
    ASSERT_TRUE(file.is_object());
    Names fileKeys;
    // A std::function, because the lambda calls itself by name. Nested objects become dotted keys,
    // so {"a": {"b": 1}} gives "a.b". Arrays count as single values, and an empty object adds
    // nothing.
    std::function<void(const nlohmann::json&, const std::string&)> flatten = [&](const nlohmann::json& j,
                                                                                 const std::string& prefix) {
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string key = prefix.empty() ? it.key() : prefix + "." + it.key();
            if (it->is_object())
                flatten(*it, key);
            else
                fileKeys.insert(key);
        }
    };
    flatten(file, "");

    const Names documented = FirstColumn("settings.json keys");
    const Names simFields = FirstColumn("Ad simulation fields");
    // A key is documented either by its own row or by a pattern: "a.b.c" also passes if
    // "a.b.<field>" is listed and "c" is one of the ad simulation fields.
    auto isDocumented = [&](const std::string& key) {
        if (documented.count(key)) return true;
        const size_t dot = key.rfind('.');
        return dot != std::string::npos && documented.count(key.substr(0, dot + 1) + "<field>") &&
               simFields.count(key.substr(dot + 1));
    };
    for (const auto& key : fileKeys) EXPECT_TRUE(isDocumented(key)) << key << " is in content/settings.json";
    for (const auto& key : documented) {
        // Pattern rows name no single key, so they are not looked up in the file; the others must
        // be there literally.
        if (!key.ends_with("<field>")) {
            EXPECT_EQ(fileKeys.count(key), 1u) << key << " is not in the file";
        }
    }

    const std::string sources = AllSources();
    // The field names are taken from the places where the code appends a literal to `prefix`, so
    // renaming that variable would empty this set and fail the test.
    EXPECT_EQ(simFields, Matches(Slurp(kRoot / "platform" / "services" / "AdNetworks.cpp"),
                                 std::regex(R"re(prefix \+ "(\w+)")re")));
    // Covers keys that the code reads by literal name, including those that the settings file
    // leaves out.
    for (const auto& key : Matches(sources, std::regex(R"re(\bSettings::Get\w+\(\s*"([\w.]+)")re")))
        EXPECT_TRUE(isDocumented(key)) << key << " is read by the code but not documented";
}

TEST(ArchitectureDoc, LayoutPieceTypesAreTheOnesTheLayoutReaderKnows) {
    // Copied into a set for the comparison, so the order in which the reader lists its types
    // doesn't matter.
    const auto known = content::LayoutPieceTypes();
    EXPECT_EQ(FirstColumn("Layout piece types"), Names(known.begin(), known.end()));
}

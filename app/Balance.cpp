/*
 * Plays chosen levels with several seeds, each as a separate headless copy of this program, and
 * writes the results as JSON, CSV and an HTML page. RunBalanceCommand parses the level list,
 * checks each layout and keeps a limited number of children going, and each run ends as one JSON
 * row. When all rows are in, BestOfSeeds folds them to one per level, Economy uses those to price
 * cars and adverts in levels of play, and BalanceHtml draws the lot. RowStart begins every row, so
 * rows have the same basic keys whatever the outcome.
 */
#include "app/Balance.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "app/Options.h"
#include "content/ShopCatalogue.h"
#include "content/cars/CarCatalogue.h"
#include "content/levels/CourseLayout.h"
#include "core/PrefsManager.h"
#include "menu/GarageManager.h"
#include "menu/StoreScipt.h"
#include "platform/Paths.h"

extern char** environ;

using nlohmann::json;
namespace fs = std::filesystem;

namespace {
// Valid indices run from 0 to one below these counts; ParseBalanceLevels refuses anything higher.
constexpr int kCareerLevels = 30;
constexpr int kDemolitionLevels = 5;
// Seconds of play a run is given: the longest course takes the driver about 90.
constexpr double kPlaySeconds = 300;
// A run still going after this much of the machine's time has hung.
constexpr double kWallLimit = 600;

struct ModeName {
    const char* name;  // as --levels spells it
    const char* mode;  // the game mode
    int levels;
};
// The modes' names as the save spells them (PrefsManager::CareerMode, ::DemolitionMode).
constexpr ModeName kModes[] = {{"career", "CareerMode", kCareerLevels},
                               {"demolition", "DemolitionMode", kDemolitionLevels}};

// Accepts both spellings, so career and CareerMode find the same entry; upper and lower case
// count. The pointer leads into the static table, so it stays valid, and is null for an unknown
// name.
const ModeName* FindMode(const std::string& name) {
    for (const ModeName& m : kModes)
        if (name == m.name || name == m.mode) return &m;
    return nullptr;
}

const char* ShortName(const std::string& mode) {
    for (const ModeName& m : kModes)
        if (mode == m.mode) return m.name;
    return "?";
}

// At most four characters, all digits, so std::stoi can neither throw nor overflow. 007 gives 7;
// empty text, -1 and 12345 are refused and leave out untouched.
bool ParseIndex(const std::string& s, int& out) {
    if (s.empty() || s.size() > 4 ||
        !std::all_of(s.begin(), s.end(), [](unsigned char c) { return std::isdigit(c); }))
        return false;
    out = std::stoi(s);
    return true;
}

std::string Trimmed(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t") - a + 1);
}

// A file that cannot be opened gives empty text, which BalanceRow takes as no report.
std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// The last `lines` lines of a text, without a trailing newline.
std::string Tail(const std::string& text, int lines) {
    size_t end = text.size();
    while (end > 0 && text[end - 1] == '\n') --end;
    size_t at = end;
    // Each pass moves back to the newline before `at`. For a, b and c on three lines (length 5)
    // and 2 lines wanted, `at` goes from 5 to 3 to 1, and the last pass steps past that newline to
    // 2, where b begins. Text with fewer lines is returned from its start.
    for (int n = 0; n < lines && at > 0; ++n) {
        at = text.rfind('\n', at - 1);
        if (at == std::string::npos) {
            at = 0;
            break;
        }
        if (n + 1 == lines) ++at;
    }
    return text.substr(at, end - at);
}

// Names the run's folder: career level 3 with seed 1 gives career-3-seed1. The level list holds no
// repeats, so no two runs of a batch share a folder.
std::string RunName(const BalanceLevel& level, int seed) {
    return std::string(ShortName(level.mode)) + "-" + std::to_string(level.level) + "-seed" +
           std::to_string(seed);
}

// snprintf cuts the text to fit the buffer, so a huge value is shortened and cannot overrun it.
std::string Fixed(double v, int digits) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.*f", digits, v);
    return buf;
}

json RowStart(const BalanceLevel& level, int seed) {
    json r;
    r["mode"] = level.mode;
    r["level"] = level.level;
    r["level_path"] = BalanceLevelPath(level);
    r["seed"] = seed;
    // Null stands for not measured, as opposed to 0. A run that ended too early keeps it, and it
    // comes out as an empty CSV field or a dash on the page.
    for (const char* k : {"seconds", "coins_collected", "coins_placed", "damage", "wheels_lost",
                          "panels_lost", "reward_gold", "reward_gems", "gold_earned", "gems_earned",
                          "checkpoints_passed", "checkpoints", "play_seconds", "wall_seconds"})
        r[k] = nullptr;
    r["layout_error"] = nullptr;
    return r;
}

// A cause not listed here, or none at all, gets the general wording, so the row still has a
// reason.
const char* FailWords(const std::string& cause) {
    if (cause == "fall") return "fell off the course";
    if (cause == "water") return "drove into the water";
    if (cause == "exploded") return "the car blew up";
    return "the level was failed";
}
}  // namespace

// Splits the list at commas and expands each part in the order given:
// career:0-2,career:2,demolition:4 gives career 0, 1 and 2, then demolition 4. The first bad part
// ends the parse with false and a message in error; levels may then already hold the parts before
// it, so use it only after true.
bool ParseBalanceLevels(const std::string& list, std::vector<BalanceLevel>& levels, std::string& error) {
    levels.clear();
    std::set<std::pair<std::string, int>> seen;
    std::stringstream in(list);
    bool any = false;
    for (std::string part; std::getline(in, part, ',');) {
        part = Trimmed(part);
        if (part.empty()) continue;
        any = true;
        const size_t colon = part.find(':');
        const std::string name = part.substr(0, colon);
        const ModeName* mode = FindMode(name);
        if (!mode) {
            error = "--levels: \"" + name + "\" is not a mode (career or demolition)";
            return false;
        }
        // A mode without a colon means all its levels, so career alone stands for 0 to 29.
        int from = 0, to = mode->levels - 1;
        if (colon != std::string::npos) {
            const std::string range = part.substr(colon + 1);
            const size_t dash = range.find('-');
            // A single number is read into both ends, so 7 becomes 7 to 7. An open range such as
            // 3- fails, since ParseIndex refuses the empty text after the dash.
            const bool ok = dash == std::string::npos ? ParseIndex(range, from) && ParseIndex(range, to)
                                                      : ParseIndex(range.substr(0, dash), from) &&
                                                            ParseIndex(range.substr(dash + 1), to);
            if (!ok || from > to) {
                error = "--levels: \"" + part + "\" must be " + name + ", " + name + ":N or " + name + ":A-B";
                return false;
            }
            // The upper end is enough to check: from is not above it, and ParseIndex yields no
            // negative numbers.
            if (to >= mode->levels) {
                error = "--levels: \"" + part + "\": " + name + " has levels 0 to " +
                        std::to_string(mode->levels - 1);
                return false;
            }
        }
        // insert tells whether the pair is new, so overlapping ranges add a level once, at its
        // first mention.
        for (int k = from; k <= to; ++k)
            if (seen.insert({mode->mode, k}).second) levels.push_back({mode->mode, k});
    }
    // Reached when the list is empty or holds nothing but commas and blanks.
    if (!any) {
        error = "--levels: no levels named";
        return false;
    }
    return true;
}

// Indices start at 0 and course numbers at 1: career 0 is Career/Level1, career 14 is
// Career/Level15, career 15 is Career/Level1 again, and demolition 4 is Demolish/Level5. Two
// career levels on the same course therefore read the same layout, and a broken one shows up in
// both.
std::string BalanceLevelPath(const BalanceLevel& level) {
    if (level.mode == PrefsManager::CareerMode) {
        // Career indices 15 to 29 play courses 1 to 15 again.
        const int course = level.level <= 14 ? level.level + 1 : level.level - 14;
        return "Career/Level" + std::to_string(course);
    }
    return "Demolish/Level" + std::to_string(level.level + 1);
}

json BrokenLayoutRow(const BalanceLevel& level, int seed, const std::string& file, int line,
                     const std::string& field, const std::string& reason) {
    json r = RowStart(level, seed);
    r["outcome"] = "layout error";
    std::string where = file;
    // A line of 0 or an empty field is left out of the sentence, while layout_error keeps the
    // values as they came.
    if (line > 0) where += ", line " + std::to_string(line);
    if (!field.empty()) where += ", " + field;
    r["reason"] = where + ": " + reason;
    r["layout_error"] = {{"file", file}, {"line", line}, {"field", field}, {"reason", reason}};
    return r;
}

// Judges a run from the outside in: how the process ended, whether its report can be read, whether
// a course was built, and only then the outcome in the report. Each test relies on the ones before
// it, so the order matters.
json BalanceRow(const BalanceLevel& level, int seed, const BalanceRunEnd& end) {
    json r = RowStart(level, seed);
    // Finish passes the play time a run was allowed, so this is not how long it lasted; the time
    // of the outcome goes into seconds below.
    r["play_seconds"] = end.seconds;
    r["wall_seconds"] = end.wallSeconds;
    const std::string lastLog = Tail(end.logTail, 1);
    auto crashed = [&](const std::string& why) {
        r["outcome"] = "crashed";
        r["reason"] = lastLog.empty() ? why : why + "; last logged: " + lastLog;
        return r;
    };
    // Tested before the signal, because a run stopped for taking too long was killed and would
    // otherwise be put down to that signal.
    if (end.timedOut)
        return crashed("did not end within " + Fixed(kWallLimit, 0) +
                       " s of the machine's time and was stopped");
    if (!end.exited) {
        // strsignal may return null for a number it does not know; the number then stands alone.
        const char* name = strsignal(end.signal);
        return crashed("ended by signal " + std::to_string(end.signal) +
                       (name ? std::string(" (") + name + ")" : ""));
    }
    if (end.status != 0) return crashed("exited with status " + std::to_string(end.status));
    // With exceptions off, empty or broken text gives a discarded value, so one bad report costs
    // its own row and not the whole batch.
    const json report = json::parse(end.report, nullptr, false);
    if (report.is_discarded() || !report.is_object()) return crashed("wrote no report");
    // A missing level_run falls back to null, which is not an object and so ends in the branch
    // below. value returns a temporary, and binding it to a const reference keeps it alive to the
    // end of the function.
    const json& run = report.value("level_run", json());
    if (!run.is_object()) {
        r["outcome"] = "failed";
        r["reason"] = "no course was built" + (lastLog.empty() ? std::string() : ": " + lastLog);
        return r;
    }
    // A figure missing from the report becomes null again and not 0.
    for (const char* k :
         {"coins_collected", "coins_placed", "damage", "wheels_lost", "panels_lost", "reward_gold",
          "reward_gems", "gold_earned", "gems_earned", "checkpoints_passed", "checkpoints"})
        r[k] = run.value(k, json());
    r["seconds"] = run.value("outcome_seconds", json());
    const std::string outcome = report.value("outcome", "none");
    const std::string at = " at checkpoint " + run.value("checkpoints_passed", json(0)).dump() + " of " +
                           run.value("checkpoints", json(0)).dump();
    if (outcome == "complete") {
        r["outcome"] = "complete";
        r["reason"] = "";
    } else if (outcome == "failed") {
        const json cause = run.value("fail_cause", json());
        r["outcome"] = "failed";
        r["reason"] = std::string(FailWords(cause.is_string() ? cause.get<std::string>() : "")) + at;
    } else {
        // Takes any other outcome, including the fallback none for a report that names no outcome.
        r["outcome"] = "unfinished";
        r["reason"] = "time ran out after " + Fixed(end.seconds, 0) + " s" + at;
    }
    return r;
}

// Folds the runs to one row per level, in the order the levels first appear. A win beats any other
// outcome; between wins the shorter time counts, then the lower damage. Wins in 80 s, in 75 s with
// damage 9 and in 75 s with damage 4 leave the last one. If no seed won, the first seed's row
// stays.
json BestOfSeeds(const json& rows) {
    json levels = json::array();
    // Maps mode and level to a position in levels, not to a reference, because push_back may move
    // the elements.
    std::map<std::pair<std::string, int>, size_t> index;
    for (const json& row : rows) {
        const auto key = std::make_pair(row["mode"].get<std::string>(), row["level"].get<int>());
        auto it = index.find(key);
        const bool won = row["outcome"] == "complete";
        if (it == index.end()) {
            index[key] = levels.size();
            json l = row;
            l["seeds"] = 1;
            l["wins"] = won ? 1 : 0;
            levels.push_back(l);
            continue;
        }
        json& best = levels[it->second];
        // Worked out before the row may be replaced: a plain run row has no seeds or wins, so both
        // are written back afterwards.
        const int seeds = best["seeds"].get<int>() + 1, wins = best["wins"].get<int>() + (won ? 1 : 0);
        bool better = false;
        if (won && best["outcome"] != "complete") {
            better = true;
        } else if (won) {
            // Two wins need numeric times here, since get throws on null; damage is read only when
            // the times are equal.
            const double t = row["seconds"].get<double>(), bt = best["seconds"].get<double>();
            better = t < bt || (t == bt && row["damage"].get<double>() < best["damage"].get<double>());
        }
        if (better) best = row;
        best["seeds"] = seeds;
        best["wins"] = wins;
    }
    return levels;
}

// Averages what the won levels earned and divides prices and payouts by that. Three wins earning
// 600 coins give 200 a level, so a car at 5000 coins costs 25 levels. Lost levels count neither in
// the sum nor in the divisor.
json Economy(const json& levels) {
    double gold = 0, gems = 0;
    int won = 0;
    for (const json& l : levels)
        if (l["outcome"] == "complete") {
            ++won;
            gold += l["gold_earned"].get<double>();
            gems += l["gems_earned"].get<double>();
        }
    json e;
    e["levels"] = levels.size();
    e["levels_won"] = won;
    // Without a single win both averages are 0, and levelsFor then gives null for every price
    // where a division would have no meaning.
    const double perGold = won ? gold / won : 0, perGems = won ? gems / won : 0;
    e["coins_per_level"] = perGold;
    e["gems_per_level"] = perGems;
    // Levels of play a price is worth; null when play earns none of that currency.
    auto levelsFor = [&](double price, bool inGems) {
        const double per = inGems ? perGems : perGold;
        // Multiplying by 100 around the rounding keeps two decimals: 1000 at 300 a level is 3.3333
        // and is stored as 3.33.
        return per > 0 ? json(std::round(price / per * 100) / 100) : json(nullptr);
    };
    json cars = json::array();
    std::vector<CarModel> catalogue;
    std::string error;
    const std::string file = FindCarCatalogue();
    // When the catalogue is missing or does not load, only the car selection entries drop out. The
    // garage loop below still runs and calls a car by its number where the catalogue has no entry
    // for it.
    if (!file.empty() && LoadCarCatalogue(file, catalogue, error))
        for (size_t i = 0; i < catalogue.size(); ++i) {
            const CarModel& m = catalogue[i];
            // Cars without a price cost no play and are left out.
            if (m.price <= 0) continue;
            const bool inGems = m.currency == CarModel::Currency::Gems;
            cars.push_back({{"screen", "car selection"},
                            {"car", i},
                            {"name", m.name},
                            {"price", m.price},
                            {"currency", inGems ? "gems" : "coins"},
                            {"levels", levelsFor(m.price, inGems)}});
        }
    for (int car = 0; car < GarageManager::GarageCars(); ++car) {
        const int price = GarageManager::GaragePrice(car);
        if (price <= 0) continue;
        cars.push_back(
            {{"screen", "garage"},
             {"car", car},
             {"name", static_cast<size_t>(car) < catalogue.size() ? catalogue[static_cast<size_t>(car)].name
                                                                  : "car " + std::to_string(car)},
             {"price", price},
             {"currency", "coins"},
             {"levels", levelsFor(price, false)}});
    }
    e["cars"] = cars;
    // The same division read the other way round: here levels says how many levels of play a
    // payout replaces.
    json videos = json::array();
    videos.push_back({{"screen", "store"},
                      {"item", "free coins"},
                      {"adverts", 1},
                      {"pays", StoreScipt::kFreeGold},
                      {"currency", "coins"},
                      {"levels", levelsFor(StoreScipt::kFreeGold, false)}});
    videos.push_back({{"screen", "store"},
                      {"item", "free gems"},
                      {"adverts", 1},
                      {"pays", StoreScipt::kFreeGems},
                      {"currency", "gems"},
                      {"levels", levelsFor(StoreScipt::kFreeGems, true)}});
    std::vector<ShopProduct> products;
    if (content::LoadShopProducts(products, error))
        for (size_t k = 0; k < products.size(); ++k) {
            const bool inGems = products[k].currency == ShopProduct::Currency::Gems;
            // The number of adverts follows from the place in the list, 1 for the first product
            // and 3 for the third, so reordering the products changes these figures.
            videos.push_back({{"screen", "shop"},
                              {"item", "item " + std::to_string(k + 1)},
                              {"adverts", k + 1},
                              {"pays", products[k].amount},
                              {"currency", inGems ? "gems" : "coins"},
                              {"levels", levelsFor(products[k].amount, inGems)}});
        }
    e["videos"] = videos;
    return e;
}

// Only a crash makes the command fail. Lost levels, unfinished ones and layout errors are results
// to read in the tables and leave the status at 0.
int BalanceExitStatus(const json& rows) {
    for (const json& r : rows)
        if (r["outcome"] == "crashed") return 1;
    return 0;
}

// ---- The page ----------------------------------------------------------------

namespace {
// Goes byte by byte, which is fine for UTF-8: no byte of a multi-byte character equals one of
// these ASCII characters.
std::string Escape(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '&':
                out += "&amp;";
                break;
            case '"':
                out += "&quot;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

// Only floats are cut to the given digits, so 3.14159 shows as 3.1 while the integer 12 stays 12
// through dump.
std::string Cell(const json& v, int digits = 1) {
    if (v.is_null()) return "–";
    if (v.is_number_float()) return Fixed(v.get<double>(), digits);
    if (v.is_string()) return Escape(v.get<std::string>());
    return Escape(v.dump());
}

const char* OutcomeColour(const std::string& outcome) {
    if (outcome == "complete") return "#3c9d5d";
    if (outcome == "failed") return "#d0543f";
    if (outcome == "unfinished") return "#e0a030";
    // Grey is left for runs that were not played to an outcome: crashes and layout errors.
    return "#7a7a7a";
}

std::string LevelLabel(const json& row) {
    return std::string(row["mode"] == PrefsManager::CareerMode ? "C" : "D") +
           std::to_string(row["level"].get<int>());
}

// Levels of play as the charts say it: 0.25, 1.4, 12.
std::string LevelsText(double levels) { return Fixed(levels, levels < 1 ? 2 : levels < 10 ? 1 : 0); }

struct Bar {
    std::string label;
    double value = 0;   // the bar's length
    double under = -1;  // a paler bar behind it (coins placed), or -1
    std::string colour;
    std::string note;  // text at the bar's end; empty: the value
};

// A bar chart drawn as SVG: vertical bars with labels under them, or
// horizontal ones with labels to their left.
std::string BarChart(const std::string& title, const std::string& unit, const std::vector<Bar>& bars,
                     bool horizontal) {
    // Bars and the paler ones behind them share one scale, so their heights can be compared. The
    // -1 that means no paler bar cannot win, as top starts at 0.
    double top = 0;
    for (const Bar& b : bars) top = std::max({top, b.value, b.under});
    // Values that are all 0 would otherwise lead to a division by zero below.
    if (top <= 0) top = 1;
    std::ostringstream s;
    s << "<figure><figcaption>" << Escape(title) << "</figcaption>";
    if (bars.empty()) return s.str() + "<p>Nothing to show.</p></figure>";
    if (!horizontal) {
        // Each bar takes 30 pixels, so 30 bars make a width of 40 + 900 = 940. plot is 30 less
        // than base, which leaves room above the tallest bar for its note.
        const int w = std::max(360, 40 + static_cast<int>(bars.size()) * 30), h = 230, base = 190, plot = 160;
        s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "' viewBox='0 0 "
          << w << " " << h << "'>";
        s << "<line x1='30' y1='" << base << "' x2='" << w - 5 << "' y2='" << base << "' stroke='#999'/>";
        s << "<text x='2' y='20' font-size='11' fill='#555'>" << Escape(Fixed(top, 0) + " " + unit)
          << "</text>";
        for (size_t i = 0; i < bars.size(); ++i) {
            const Bar& b = bars[i];
            const int x = 36 + static_cast<int>(i) * 30;
            if (b.under >= 0) {
                // SVG's y grows downwards, so a bar starts at base minus its height. With top at
                // 200, a value of 150 gives 150 / 200 * 160 = 120 pixels, starting at y = 70.
                const int uh = static_cast<int>(b.under / top * plot);
                s << "<rect x='" << x << "' y='" << base - uh << "' width='22' height='" << uh
                  << "' fill='#cfd8dc'/>";
            }
            // A small positive value still gets one pixel, which tells it apart from 0.
            const int bh = std::max(b.value > 0 ? 1 : 0, static_cast<int>(b.value / top * plot));
            s << "<rect x='" << x << "' y='" << base - bh << "' width='22' height='" << bh << "' fill='"
              << b.colour << "'><title>"
              << Escape(b.label + ": " + (b.note.empty() ? Fixed(b.value, 1) : b.note)) << "</title></rect>";
            if (!b.note.empty())
                s << "<text x='" << x + 11 << "' y='" << base - bh - 4
                  << "' font-size='10' text-anchor='middle'>" << Escape(b.note) << "</text>";
            s << "<text x='" << x + 11 << "' y='" << base + 15 << "' font-size='11' text-anchor='middle'>"
              << Escape(b.label) << "</text>";
        }
        s << "</svg>";
    } else {
        // The bars start at 190 and take up to 440, which leaves 270 pixels on the right for the
        // note after the longest bar.
        const int w = 900, rowH = 20, h = 10 + static_cast<int>(bars.size()) * rowH, left = 190, plot = 440;
        s << "<svg xmlns='http://www.w3.org/2000/svg' width='" << w << "' height='" << h << "' viewBox='0 0 "
          << w << " " << h << "'>";
        for (size_t i = 0; i < bars.size(); ++i) {
            const Bar& b = bars[i];
            const int y = 5 + static_cast<int>(i) * rowH;
            const int bw = std::max(b.value > 0 ? 1 : 0, static_cast<int>(b.value / top * plot));
            s << "<text x='" << left - 6 << "' y='" << y + 13 << "' font-size='11' text-anchor='end'>"
              << Escape(b.label) << "</text>";
            s << "<rect x='" << left << "' y='" << y + 2 << "' width='" << bw << "' height='" << rowH - 5
              << "' fill='" << b.colour << "'/>";
            s << "<text x='" << left + bw + 5 << "' y='" << y + 13 << "' font-size='11'>"
              << Escape(b.note.empty() ? Fixed(b.value, 1) + " " + unit : b.note) << "</text>";
        }
        s << "</svg>";
    }
    return s.str() + "</figure>";
}

using ColumnList = std::vector<std::pair<std::string, std::string>>;

// The level's name, then `before`, what the run did, `after`, and the reason.
ColumnList Columns(const ColumnList& before, const ColumnList& after) {
    ColumnList c = {{"level_path", "template"}, {"mode", "mode"}, {"level", "level"}};
    c.insert(c.end(), before.begin(), before.end());
    for (const auto& col : ColumnList{{"seconds", "time s"},
                                      {"coins_collected", "coins"},
                                      {"coins_placed", "placed"},
                                      {"damage", "damage"},
                                      {"wheels_lost", "wheels off"},
                                      {"panels_lost", "panels off"},
                                      {"reward_gold", "reward coins"},
                                      {"reward_gems", "reward gems"}})
        c.push_back(col);
    c.insert(c.end(), after.begin(), after.end());
    c.push_back({"reason", "reason"});
    return c;
}

void Table(std::ostringstream& s, const ColumnList& columns, const json& rows) {
    s << "<table><tr>";
    for (const auto& [key, head] : columns) s << "<th>" << Escape(head) << "</th>";
    s << "</tr>";
    for (const json& r : rows) {
        s << "<tr>";
        for (const auto& [key, head] : columns) {
            // A key the row lacks becomes null, which Cell shows as a dash.
            const json& v = r.contains(key) ? r[key] : json();
            if (key == "outcome")
                s << "<td><span class='dot' style='background:" << OutcomeColour(v.get<std::string>())
                  << "'></span>" << Cell(v) << "</td>";
            else if (key == "reason")
                s << "<td class='reason'>" << Cell(v) << "</td>";
            else
                s << "<td>" << Cell(v, key == "damage" ? 2 : 1) << "</td>";
        }
        s << "</tr>";
    }
    s << "</table>";
}
}  // namespace

// Builds one page that needs no other files, with its style and charts inline. It reads balance
// through the const operator[], which neither adds nor checks for a missing key, so the runs,
// levels, economy, seeds, jobs, wall time and asked levels must all be in place before the call.
std::string BalanceHtml(const json& balance) {
    const json& levels = balance["levels"];
    const json& economy = balance["economy"];
    std::ostringstream s;
    s << "<!doctype html><html><head><meta charset='utf-8'><title>Dentworks balance</title><style>"
         "body{font-family:sans-serif;margin:24px;color:#222;background:#fafafa}"
         "h1{margin:0 0 4px}h2{margin-top:28px;border-bottom:1px solid #ccc}"
         "table{border-collapse:collapse;font-size:12px;margin:8px 0}"
         "th,td{border:1px solid #ddd;padding:2px 5px;text-align:right;white-space:nowrap}th{background:#eee}"
         "td.reason{text-align:left;white-space:normal;min-width:220px}"
         ".dot{display:inline-block;width:9px;height:9px;border-radius:5px;margin-right:5px}"
         "figure{display:inline-block;margin:8px 20px 8px 0;vertical-align:top}"
         "figcaption{font-weight:bold;font-size:14px;margin-bottom:4px}.meta{color:#666;font-size:13px}"
         ".problems{font-size:13px;padding-left:18px}.problems li{margin:2px 0}"
         "</style></head><body>";
    s << "<h1>Dentworks balance</h1><p class='meta'>" << balance["runs"].size() << " runs: " << levels.size()
      << " levels × " << balance["seeds"].get<int>() << " seeds, " << balance["jobs"].get<int>()
      << " at once, " << Fixed(balance["wall_seconds"].get<double>(), 1)
      << " s. Levels: " << Escape(balance["levels_asked"].get<std::string>())
      << ". C: career, D: demolition (0-based).</p>";

    int won = 0, lost = 0, other = 0;
    // The conditional picks which counter goes up: failed and unfinished both count as lost, while
    // layout errors and crashes go to other.
    for (const json& l : levels)
        (l["outcome"] == "complete"                                 ? won
         : l["outcome"] == "failed" || l["outcome"] == "unfinished" ? lost
                                                                    : other)++;
    s << "<p><b>" << won << "</b> won, <b>" << lost << "</b> not finished by the autodriver, <b>" << other
      << "</b> not played (layout error or crash).</p>";
    // Whatever was not won, with why, before any chart.
    if (won < static_cast<int>(levels.size())) {
        s << "<ul class='problems'>";
        for (const json& l : levels)
            if (l["outcome"] != "complete")
                s << "<li><span class='dot' style='background:" << OutcomeColour(l["outcome"])
                  << "'></span><b>" << Escape(LevelLabel(l) + " " + l["level_path"].get<std::string>())
                  << "</b>: " << Escape(l["outcome"].get<std::string>()) << " – "
                  << Escape(l["reason"].get<std::string>()) << "</li>";
        s << "</ul>";
    }

    std::vector<Bar> time, damage, coins;
    for (const json& l : levels) {
        const std::string outcome = l["outcome"];
        const std::string label = LevelLabel(l);
        // A level without a time gets a bar of no length, and the note set below then says why.
        Bar t{label, l["seconds"].is_number() ? l["seconds"].get<double>() : 0, -1, OutcomeColour(outcome),
              ""};
        // A word over a bar that is not a win (the list above says why).
        if (outcome != "complete")
            t.note = outcome == "layout error" ? "layout"
                     : outcome == "failed"     ? "lost"
                     : outcome == "unfinished" ? "time"
                                               : "crash";
        time.push_back(t);
        damage.push_back({label, l["damage"].is_number() ? l["damage"].get<double>() : 0, -1, "#8d6e63", ""});
        coins.push_back({label, l["coins_collected"].is_number() ? l["coins_collected"].get<double>() : 0,
                         l["coins_placed"].is_number() ? l["coins_placed"].get<double>() : 0, "#f2b705", ""});
    }
    s << "<h2>Levels (best of the seeds)</h2>";
    s << BarChart("Time to the outcome (s); colour: outcome", "s", time, false);
    s << BarChart("Damage taken", "points", damage, false);
    s << BarChart("Coins collected (of those placed, pale)", "coins", coins, false);

    s << "<h2>Economy</h2><p>A won level earns <b>" << Fixed(economy["coins_per_level"].get<double>(), 0)
      << "</b> coins and <b>" << Fixed(economy["gems_per_level"].get<double>(), 1)
      << "</b> gems on average (its coins and its reward, over the " << economy["levels_won"].get<int>()
      << " won levels).</p>";
    std::vector<Bar> cars;
    for (const json& c : economy["cars"]) {
        // levels is null when no won level earned that currency; the bar then has no length and
        // the note says so in words.
        const bool priced = c["levels"].is_number();
        cars.push_back(
            {(c["screen"] == "garage" ? "garage: " : "") + c["name"].get<std::string>(),
             priced ? c["levels"].get<double>() : 0, -1, c["currency"] == "gems" ? "#7e57c2" : "#f2b705",
             priced ? LevelsText(c["levels"].get<double>()) + " levels (" +
                          std::to_string(c["price"].get<int>()) + " " + c["currency"].get<std::string>() + ")"
                    : "not earned by play"});
    }
    s << BarChart("Levels of play each car costs (coins: yellow, gems: purple)", "levels", cars, true);
    std::vector<Bar> videos;
    for (const json& v : economy["videos"]) {
        const bool priced = v["levels"].is_number();
        videos.push_back({v["screen"].get<std::string>() + ": " + v["item"].get<std::string>(),
                          priced ? v["levels"].get<double>() : 0, -1,
                          v["currency"] == "gems" ? "#7e57c2" : "#f2b705",
                          (priced ? LevelsText(v["levels"].get<double>()) + " levels" : std::string("–")) +
                              " for " + std::to_string(v["adverts"].get<int>()) + " video(s), " +
                              std::to_string(v["pays"].get<int>()) + " " + v["currency"].get<std::string>()});
    }
    s << BarChart("What videos pay, in levels of play", "levels", videos, true);

    s << "<h2>Each level, best of its seeds</h2>";
    Table(s,
          Columns({{"outcome", "outcome"}, {"wins", "wins"}, {"seeds", "seeds"}, {"seed", "best seed"}},
                  {{"gold_earned", "coins earned"}}),
          levels);
    s << "<h2>Every run</h2>";
    Table(s,
          Columns({{"seed", "seed"}, {"outcome", "outcome"}},
                  {{"checkpoints_passed", "checkpoints"}, {"checkpoints", "of"}, {"wall_seconds", "wall s"}}),
          balance["runs"]);
    s << "</body></html>\n";
    return s.str();
}

// ---- The runner ---------------------------------------------------------------

namespace {
// Linux's /proc/self/exe leads to the running binary, so the children are the same build whatever
// the working folder. If the link cannot be read the bare name is used, and posix_spawn looks for
// that in the current folder, not along PATH.
std::string SelfPath() {
    std::error_code ec;
    const fs::path p = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string("dentworks") : p.string();
}

// Quotes a field only when it holds a comma, a quote or a line break, and doubles the quotes
// inside, so a "b" becomes "a ""b""". Null gives an empty field, and floats keep four decimals.
std::string CsvField(const json& v) {
    if (v.is_null()) return "";
    std::string s = v.is_string()         ? v.get<std::string>()
                    : v.is_number_float() ? Fixed(v.get<double>(), 4)
                                          : v.dump();
    if (s.find_first_of(",\"\n") == std::string::npos) return s;
    std::string out = "\"";
    for (char c : s) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

const char* const kCsvColumns[] = {"mode",        "level",        "level_path",      "seed",
                                   "outcome",     "seconds",      "coins_collected", "coins_placed",
                                   "damage",      "wheels_lost",  "panels_lost",     "reward_gold",
                                   "reward_gems", "gold_earned",  "gems_earned",     "checkpoints_passed",
                                   "checkpoints", "wall_seconds", "reason"};

std::string Csv(const json& rows) {
    std::string out;
    for (const char* c : kCsvColumns) out += std::string(out.empty() ? "" : ",") + c;
    out += "\n";
    for (const json& r : rows) {
        bool first = true;
        for (const char* c : kCsvColumns) {
            // A missing key also gives an empty field, so each line has as many fields as the
            // heading.
            out += (first ? "" : ",") + CsvField(r.value(c, json()));
            first = false;
        }
        out += "\n";
    }
    return out;
}

// One level with one seed, from plan to result. Start sets pid and started; row comes from Finish,
// or straight from the runner when the layout is broken or the process could not be started.
struct Run {
    BalanceLevel level;
    int seed = 0;
    std::string dir;
    pid_t pid = 0;
    std::chrono::steady_clock::time_point started;
    bool needed = true;  // false: its row is known without playing it
    json row;
};

// The designer's changed layouts and settings, copied into a run's own data dir.
void CopyDataDir(const std::string& from, const std::string& to) {
    // Errors end up in ec and stop nothing: a file that is missing or cannot be copied is simply
    // absent from the run's own folder. Copying gives each game its own data, so games running
    // side by side do not share it.
    std::error_code ec;
    fs::create_directories(to, ec);
    if (from.empty()) return;
    if (fs::exists(from + "/settings.json", ec))
        fs::copy_file(from + "/settings.json", to + "/settings.json", ec);
    if (fs::is_directory(from + "/layouts", ec))
        fs::copy(from + "/layouts", to + "/layouts",
                 fs::copy_options::recursive | fs::copy_options::overwrite_existing, ec);
}

// Launches the game for one run and returns without waiting for it. The report, the log and the
// data all lie under run.dir, so parallel runs write to separate files. That folder must exist
// already.
bool Start(Run& run, const std::string& self) {
    const std::vector<std::string> args = {self,
                                           "--headless",
                                           "--mode",
                                           run.level.mode,
                                           "--level",
                                           std::to_string(run.level.level),
                                           "--car",
                                           "0",
                                           "--autodrive",
                                           "--seed",
                                           std::to_string(run.seed),
                                           "--seconds",
                                           Fixed(kPlaySeconds, 0),
                                           "--until-done",
                                           "--report",
                                           run.dir + "/report.json",
                                           "--data-dir",
                                           run.dir + "/data"};
    // Keeps the command next to its log, so a single run can be looked up and repeated.
    std::ofstream(run.dir + "/command.txt") << [&] {
        std::string line;
        for (const std::string& a : args) line += (line.empty() ? "" : " ") + a;
        return line + "\n";
    }();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    const std::string log = run.dir + "/log.txt";
    // The child carries these out in order: empty input, output into the log, then errors to the
    // same place. The duplicate has to come after the open, or errors would still go to the
    // parent's terminal.
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 1, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    posix_spawn_file_actions_adddup2(&actions, 1, 2);
    std::vector<char*> argv;
    // argv only borrows the text in args, which must therefore outlive the spawn; the null pointer
    // after the loop marks the end of the list.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const int rc = posix_spawn(&run.pid, self.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    run.started = std::chrono::steady_clock::now();
    return rc == 0;
}

// Turns an ended process into its row. It may be called only after waitpid has collected the
// child: before that the status means nothing and the report may still be half written.
void Finish(Run& run, int status, bool timedOut) {
    BalanceRunEnd end;
    end.exited = WIFEXITED(status);
    // The exit status and the signal number are each defined only for their own kind of ending, so
    // the other one is set to 0.
    end.status = end.exited ? WEXITSTATUS(status) : 0;
    end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
    end.timedOut = timedOut;
    end.seconds = kPlaySeconds;
    end.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count();
    end.report = Slurp(run.dir + "/report.json");
    end.logTail = Tail(Slurp(run.dir + "/log.txt"), 5);
    run.row = BalanceRow(run.level, run.seed, end);
}
}  // namespace

// Runs the whole batch. It returns 2 for a bad level list, 1 when the folder or the files cannot
// be written or a run crashed, and otherwise 0.
int RunBalanceCommand(const Options& o) {
    std::vector<BalanceLevel> levels;
    std::string error;
    if (!ParseBalanceLevels(o.balanceLevels, levels, error)) {
        std::fprintf(stderr, "dentworks: %s\n", error.c_str());
        return 2;
    }
    const int seeds = o.balanceSeeds;
    // hardware_concurrency may return 0 when the count is unknown; at least one job keeps the loop
    // below from waiting for ever.
    const int jobs = o.balanceJobs > 0 ? o.balanceJobs
                                       : static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    const std::string dataDir = o.dataDir.empty() ? DefaultDataDir() : o.dataDir;
    const std::string out = o.balanceOut;
    std::error_code ec;
    fs::create_directories(out + "/runs", ec);
    if (ec || !fs::is_directory(out)) {
        std::fprintf(stderr, "dentworks: cannot make the folder %s\n", out.c_str());
        return 1;
    }
    // Each level's layout as its runs will read it: a broken one is a row, never a run.
    Paths::SetDataDir(dataDir);
    std::vector<Run> runs;
    for (const BalanceLevel& level : levels) {
        const std::string file = content::CourseFile(BalanceLevelPath(level));
        content::CourseLayout layout;
        content::LayoutError problem;
        // Loaded once per level, and the verdict serves all its seeds.
        const bool ok = content::LoadCourseLayout(file, layout, error, &problem);
        for (int seed = 0; seed < seeds; ++seed) {
            Run run;
            run.level = level;
            run.seed = seed;
            run.dir = out + "/runs/" + RunName(level, seed);
            // Clears what an earlier batch left: an old report.json would pass for the new one if
            // a run exited normally without writing any.
            fs::remove_all(run.dir, ec);
            if (!ok) {
                run.needed = false;
                run.row =
                    BrokenLayoutRow(level, seed, problem.file, problem.line, problem.field, problem.reason);
            }
            runs.push_back(std::move(run));
        }
    }
    const std::string self = SelfPath();
    const auto start = std::chrono::steady_clock::now();
    auto elapsed = [&] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    const size_t total = runs.size();
    size_t done = 0;
    // Holds positions in runs, which no longer grows from here on, so these and the Run references
    // below stay valid.
    std::deque<size_t> waiting;
    for (size_t i = 0; i < runs.size(); ++i) {
        if (runs[i].needed)
            waiting.push_back(i);
        else
            ++done;
    }
    std::fprintf(stderr, "balance: %zu levels x %d seeds on %d jobs (%zu runs to play, %zu layout errors)\n",
                 levels.size(), seeds, jobs, waiting.size(), done);
    std::map<pid_t, size_t> playing;
    size_t playedDone = 0;
    const size_t toPlay = waiting.size();
    auto progress = [&](const Run& run) {
        const double t = elapsed();
        // Time per finished run with the parallel jobs already in it: 10 of 30 done after 60 s
        // leaves 60 / 10 * 20 = 120 s. Layout errors are kept out of the count, as they take no
        // time and would make the guess too short.
        const double left =
            playedDone ? t / static_cast<double>(playedDone) * static_cast<double>(toPlay - playedDone) : 0;
        std::fprintf(stderr, "balance: %zu/%zu done, %.1f s elapsed, about %.0f s left (%s seed %d: %s)\n",
                     done, total, t, left, BalanceLevelPath(run.level).c_str(), run.seed,
                     run.row["outcome"].get<std::string>().c_str());
    };
    auto ended = [&](Run& run, int status, bool timedOut) {
        Finish(run, status, timedOut);
        // Counted before the progress line is printed, so that the line includes this run.
        ++done;
        ++playedDone;
        progress(run);
    };
    // Each pass fills the free places, collects at most one ended child and, if there was none,
    // looks for hung ones. It ends when nothing waits and nothing plays, and by then each run has
    // a row.
    while (!waiting.empty() || !playing.empty()) {
        while (!waiting.empty() && static_cast<int>(playing.size()) < jobs) {
            Run& run = runs[waiting.front()];
            // Also creates run.dir as the parent of the data folder, so it must come before Start,
            // which writes its command and log there.
            CopyDataDir(dataDir, run.dir + "/data");
            if (Start(run, self)) {
                playing[run.pid] = waiting.front();
            } else {
                // Counted as ended without entering playing, so its place stays free for the next
                // one in the queue.
                run.row = RowStart(run.level, run.seed);
                run.row["outcome"] = "crashed";
                run.row["reason"] = "could not start " + self + ": " + std::strerror(errno);
                ++done;
                ++playedDone;
            }
            waiting.pop_front();
        }
        int status = 0;
        // WNOHANG makes this return at once: the pid of an ended child, 0 while all are still
        // running, or -1 when there is none.
        const pid_t pid = waitpid(-1, &status, WNOHANG);
        if (pid > 0 && playing.count(pid)) {
            Run& run = runs[playing[pid]];
            playing.erase(pid);
            ended(run, status, false);
            // Goes straight back to fill the free place and collect further ended children,
            // without the pause below.
            continue;
        }
        // Hung runs are stopped; their rows say so.
        for (auto it = playing.begin(); it != playing.end();) {
            Run& run = runs[it->second];
            if (std::chrono::duration<double>(std::chrono::steady_clock::now() - run.started).count() >
                kWallLimit) {
                // SIGKILL cannot be caught or ignored, so the blocking wait that follows does end.
                // That wait also collects the child, which would otherwise turn up in the waitpid
                // at the top of a later pass.
                kill(run.pid, SIGKILL);
                waitpid(run.pid, &status, 0);
                ended(run, status, true);
                // erase returns the next entry, which keeps the walk valid; run refers to an
                // element of runs and not of the map, so it is unaffected.
                it = playing.erase(it);
            } else {
                ++it;
            }
        }
        // Nothing has ended: a 5 ms rest keeps this polling from taking a processor away from the
        // games.
        if (pid <= 0) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }

    json rows = json::array();
    // Taken in planned order, not in the order the runs ended. BestOfSeeds depends on it, since
    // the first seed stays when none of them won.
    for (const Run& run : runs) rows.push_back(run.row);
    json balance;
    balance["levels_asked"] = o.balanceLevels;
    balance["seeds"] = seeds;
    balance["jobs"] = jobs;
    balance["play_seconds"] = kPlaySeconds;
    balance["wall_seconds"] = elapsed();
    balance["data_dir"] = dataDir;
    balance["runs"] = rows;
    balance["levels"] = BestOfSeeds(rows);
    // Needs the folded levels from the line before, so that a level won with several seeds counts
    // once in the averages.
    balance["economy"] = Economy(balance["levels"]);
    const int status = BalanceExitStatus(rows);
    balance["exit_status"] = status;
    bool written = static_cast<bool>(std::ofstream(out + "/balance.json") << balance.dump(2) << '\n');
    // The write stands before && written, so one failed file does not keep the later ones from
    // being tried.
    written = static_cast<bool>(std::ofstream(out + "/balance.csv") << Csv(rows)) && written;
    written = static_cast<bool>(std::ofstream(out + "/balance.html") << BalanceHtml(balance)) && written;
    if (!written) {
        std::fprintf(stderr, "dentworks: cannot write the balance files to %s\n", out.c_str());
        return 1;
    }
    int crashed = 0;
    // The comparison adds 1 or 0, which counts the crashed rows.
    for (const json& r : rows) crashed += r["outcome"] == "crashed";
    const std::string crashes = crashed ? "; " + std::to_string(crashed) + " crashed the game" : "";
    std::fprintf(stderr,
                 "balance: %zu runs in %.1f s; wrote %s/balance.json, balance.csv and balance.html%s\n",
                 total, elapsed(), out.c_str(), crashes.c_str());
    return status;
}

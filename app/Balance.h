#pragma once
// `dentworks balance`: every level played headless by the autodriver, each in
// a process of its own, several at once; then one report of how the game
// balances (balance.json, and balance.html with its charts drawn here).
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

struct Options;

struct BalanceLevel {
    std::string mode;  // "CareerMode" or "DemolitionMode"
    int level = 0;     // the mode's 0-based index
};

// "career:0-2,demolition:1,career" (a mode alone: all its levels). False with
// a one-line reason for anything else; levels named twice are played once.
bool ParseBalanceLevels(const std::string& list, std::vector<BalanceLevel>& levels, std::string& error);
// "Career/Level4" for career index 3 (and 18), "Demolish/Level2" for demolition 1.
std::string BalanceLevelPath(const BalanceLevel& level);

// How one run ended, as the runner saw its process.
struct BalanceRunEnd {
    bool exited = false;    // it exited on its own (else a signal ended it)
    int status = 0;         // its exit status, when it exited
    int signal = 0;         // the signal that ended it, when it did not
    bool timedOut = false;  // the runner stopped it: it took too long
    std::string report;     // the text of its report file, empty when there is none
    std::string logTail;    // the last lines it logged
    double seconds = 0;     // the seconds of play it was given
    double wallSeconds = 0;
};

// One row of the report: what the run's report says of the level (the same
// numbers a single `--autodrive --report` run gives), or why there are none.
// outcome: "complete", "failed" (the game failed the level), "unfinished"
// (time was up), "layout error" (never run) or "crashed".
nlohmann::json BalanceRow(const BalanceLevel& level, int seed, const BalanceRunEnd& end);
// The row of a level whose layout cannot be used: never run.
nlohmann::json BrokenLayoutRow(const BalanceLevel& level, int seed, const std::string& file, int line,
                               const std::string& field, const std::string& reason);

// Per level, the best of its seeds: the fastest win (then the least damage),
// else its first row. In the order the levels first appear in `rows`.
nlohmann::json BestOfSeeds(const nlohmann::json& rows);
// The coins and gems the won levels earn against what the cars cost on the
// car selection and in the garage, and what a video pays in the shop and the
// store: how many levels of play each costs.
nlohmann::json Economy(const nlohmann::json& levels);
// 0 when every run ended on its own, 1 when any crashed the game.
int BalanceExitStatus(const nlohmann::json& rows);

// The whole page: tables and SVG charts, nothing fetched from anywhere.
std::string BalanceHtml(const nlohmann::json& balance);

// The subcommand: exit 0 with the files written, 1 when a level crashed the
// game (the files are written all the same), 2 for bad options.
int RunBalanceCommand(const Options& options);

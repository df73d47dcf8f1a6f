// The only file that sees CLI11: it is slow to compile.
#include <CLI/CLI.hpp>
#include <cmath>
#include <cstdlib>

#include "app/Options.h"

// Picks the data directory from the environment, first match wins: XDG_DATA_HOME=/x gives
// /x/dentworks, else HOME=/h gives /h/.local/share/dentworks. A variable that is set but empty
// counts as unset; otherwise the path would start at the filesystem root.
std::string DefaultDataDir() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/dentworks";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/dentworks";
    // With neither variable the path is relative, so it depends on the directory the process was
    // started in.
    return ".dentworks";
}

// Declares the whole command line, parses it once, then checks the rules that span several
// options. The result is empty both for a help request and for a bad command line; the caller
// tells them apart by whether help or error was filled.
std::optional<Options> ParseCommandLine(int argc, const char* const* argv, std::string& error,
                                        std::string& help) {
    // Most options are bound by reference to fields of o, so parsing writes straight into it, and
    // o has to exist before the options are added and until parsing is over.
    Options o;
    CLI::App app{"Dentworks: a car-crash game.", "dentworks"};
    app.set_help_flag("-h,--help", "Show this help and exit");
    app.footer(
        "Without --headless the game opens a window where there is a display and runs the headless demo "
        "otherwise.\nScript lines are JSON objects, one a line: {\"at\": 2.5, \"click\": \"PauseGame\"}, "
        "{\"at\": 9, \"reward\": true}, {\"at\": 12, \"key\": \"Escape\"}.");
    // An empty value is never what was meant: "--data-dir ''" would write into
    // the player's own data directory.
    const CLI::Validator nonEmpty(
        [](std::string& v) -> std::string {
            // For CLI11 an empty result means the value passes; other text is the reason it is
            // refused.
            return v.empty() ? std::string("must not be empty") : std::string();
        },
        "NONEMPTY");
    // Real seconds: a finite number in the range (NaN passes a plain range check).
    auto secondsIn = [](double lowest, bool lowestAllowed) {
        return CLI::Validator(
            [=](std::string& v) -> std::string {
                // stod throws on text that is no number and on values too large for a double; both
                // end in the same message below as a number out of range.
                try {
                    size_t used = 0;
                    double d = std::stod(v, &used);
                    // With lowestAllowed both ends belong to the range, so 0 and 1e7 pass; without
                    // it neither does.
                    const bool inRange = lowestAllowed ? d >= lowest && d <= 1e7 : d > lowest && d < 1e7;
                    // stod stops at the first character it cannot use, so "5s" gives 5 with used =
                    // 1 against a size of 2 and is refused.
                    if (used == v.size() && std::isfinite(d) && inRange) return {};
                } catch (...) {
                }
                return std::string(lowestAllowed ? "must be a number of seconds from 0 to 1e7, not "
                                                 : "must be a positive number of seconds, not ") +
                       v;
            },
            "SECONDS");
    };
    // Parsed into a plain local and copied to o.seconds only when the option was given, so that
    // "not given" stays distinct from a number.
    float seconds = 0;
    app.add_flag("--headless", o.headless, "Run without a window");
    app.add_option("--data-dir", o.dataDir, "Where the save, events and settings live")->check(nonEmpty);
    auto* secOpt = app.add_option("--seconds", seconds, "Stop after S seconds of real time since start")
                       ->check(secondsIn(0, false));
    app.add_option("--seed", o.seed, "Seed of the game's random generator")->check(nonEmpty);
    app.add_option("--report", o.reportPath,
                   "At exit, write the JSON summary to FILE (or - for standard output)")
        ->check(nonEmpty);
    // Both checks must pass, so a missing script is reported while parsing and not once the game
    // is running.
    app.add_option("--script", o.scriptPath, "Timed inputs and button clicks, one JSON object a line")
        ->check(nonEmpty)
        ->check(CLI::ExistingFile);
    app.add_option("--scene", o.sceneName,
                   "Start in the scene NAME instead of the splash (e.g. ProvingGround)")
        ->check(nonEmpty);

    // Locals for the same reason as seconds: 0 is a valid level and a valid car, so the value
    // alone cannot show whether the option was typed.
    int level = 0, car = 0;
    app.add_option("--mode", o.mode,
                   "Start straight into a mode: CareerMode, DemolitionMode, OpenWorldMode or ArenaMode")
        ->check(nonEmpty);
    auto* levelOpt = app.add_option("--level", level, "Level index of the mode (0-based)")->check(nonEmpty);
    auto* carOpt = app.add_option("--car", car, "Car number (0-based; 0 is always owned)")->check(nonEmpty);
    app.add_flag("--autodrive", o.autodrive, "A built-in driver plays the player's car");
    app.add_flag(
        "--until-done", o.untilDone,
        "With --mode: end the run once the level is over (won: when its reward is paid; lost: at once)");
    app.add_flag("--watch-levels", o.watchLevels,
                 "Rebuild the level when its layout file changes (always on in the window; headless, frames "
                 "then keep to the wall clock)");

    app.add_option("--record", o.recordPath,
                   "Write every input of the run (and the seed and save it started from) to FILE");
    auto* replayOpt = app.add_option("--replay", o.replayPath, "Play a --record FILE again, headless")
                          ->check(CLI::ExistingFile);

    float at = 0;
    app.add_option("--screenshot", o.screenshotPath,
                   "Window: save the frame at --at seconds as a PNG, then exit")
        ->check(nonEmpty);
    // Zero is allowed here, unlike for --seconds, where a run of no length is refused.
    auto* atOpt = app.add_option("--at", at, "Real seconds since start of the --screenshot frame")
                      ->check(secondsIn(0, true));
    app.add_option("--width", o.width, "Window width in pixels (default 1280)")->check(CLI::Range(64, 8192));
    app.add_option("--height", o.height, "Window height in pixels (default 720)")
        ->check(CLI::Range(64, 8192));

    auto* prefs = app.add_subcommand("prefs", "Read and change the save");
    // Exactly one action must follow prefs; the loop that sets prefsAction at the end relies on
    // it.
    prefs->require_subcommand(1);
    // Writes the same field as the main --data-dir, so the option works before or after the word
    // prefs.
    prefs->add_option("--data-dir", o.dataDir, "Where the save lives")->check(nonEmpty);
    // fallthrough hands options the action does not know up to prefs, which lets --data-dir also
    // stand after the action, as in "prefs list --data-dir DIR".
    prefs->add_subcommand("list", "Every stored key with its value")->fallthrough();
    auto* get = prefs->add_subcommand("get", "The value of a key (its default when never written)");
    // get, set and delete share prefsKey, which works because only one of them can be on a command
    // line.
    get->add_option("KEY", o.prefsKey, "Key")->required();
    get->fallthrough();
    auto* set = prefs->add_subcommand("set", "Store a value (checked against the key's type)");
    set->add_option("KEY", o.prefsKey, "Key")->required();
    set->add_option("VALUE", o.prefsValue, "Value")->required();
    set->fallthrough();
    auto* del = prefs->add_subcommand("delete", "Remove a key");
    del->add_option("KEY", o.prefsKey, "Key")->required();
    del->fallthrough();

    auto* balance = app.add_subcommand(
        "balance",
        "Play levels headless with the autodriver, several at once, and write balance.json, balance.csv and "
        "balance.html");
    balance->footer(
        "A level whose layout does not load is a row with its reason; exit 1 when a run crashed the game.");
    balance
        ->add_option("--levels", o.balanceLevels,
                     "Levels to play: MODE or MODE:A-B or MODE:N, comma-separated; modes career and "
                     "demolition (default career:0-29,demolition:0-4)")
        ->check(nonEmpty);
    balance->add_option("--seeds", o.balanceSeeds, "Seeds 0..N-1 each level is played with (default 3)")
        ->check(CLI::Range(1, 100));
    balance->add_option("--jobs", o.balanceJobs, "Levels played at once (default: one per core)")
        ->check(CLI::Range(1, 256));
    balance
        ->add_option("--out", o.balanceOut,
                     "Folder for balance.json, balance.csv, balance.html and the runs (default balance)")
        ->check(nonEmpty);
    balance
        ->add_option(
            "--data-dir", o.dataDir,
            "Where changed layouts (layouts/...) and settings.json come from; each run gets its own copy")
        ->check(nonEmpty);

    // The help classes derive from ParseError, so their handlers have to come first or a help
    // request would be reported as an error.
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        help = app.help();
        return std::nullopt;
    } catch (const CLI::CallForAllHelp&) {
        help = app.help("", CLI::AppFormatMode::All);
        return std::nullopt;
    } catch (const CLI::ParseError& e) {
        error = e.what();
        // Keeps error non-empty on failure, since it is what sets a failure apart from a help
        // request.
        if (error.empty()) error = "bad command line";
        return std::nullopt;
    }
    if (*secOpt) o.seconds = seconds;
    // argc counts the program name, so this is true only when no argument was given.
    o.demo = argc <= 1;
    if (*atOpt) o.screenshotAt = at;
    // Each side is true when its option is absent, so they differ exactly when one is given alone:
    // a path without a time compares false with true. Later checks can rely on having both or
    // neither.
    if (o.screenshotPath.empty() != !o.screenshotAt) {
        error = "--screenshot and --at go together";
        return std::nullopt;
    }
    if (!o.screenshotPath.empty() && o.headless) {
        error = "--screenshot needs the window; drop --headless";
        return std::nullopt;
    }
    // Equal times pass: --at 10 goes with --seconds 10 but not with --seconds 5.
    if (o.screenshotAt && o.seconds && *o.screenshotAt > *o.seconds) {
        error = "--at is after --seconds: the run would end before the screenshot";
        return std::nullopt;
    }
    // The option object tests true when it appeared on the command line, so an explicit --level 0
    // is copied too.
    if (*levelOpt) o.level = level;
    if (*carOpt) o.car = car;
    if ((o.level || o.car) && o.mode.empty()) {
        error = "--level and --car need --mode";
        return std::nullopt;
    }
    if (!o.mode.empty() && !o.sceneName.empty()) {
        error = "--mode and --scene cannot be used together";
        return std::nullopt;
    }
    if (o.untilDone && o.mode.empty()) {
        error = "--until-done needs --mode";
        return std::nullopt;
    }
    // The first option in the list that was given is the one named in the error. --seed is looked
    // up by count, which sees that it was typed whatever its value. --level, --car and --at need
    // no entry: the checks above already tie them to --mode and --screenshot, which are listed.
    if (*replayOpt) {
        // The recording holds what the run was asked for.
        for (auto [given, name] :
             {std::pair{!o.scriptPath.empty(), "--script"}, std::pair{!o.recordPath.empty(), "--record"},
              std::pair{!o.mode.empty(), "--mode"}, std::pair{!o.sceneName.empty(), "--scene"},
              std::pair{app.count("--seed") > 0, "--seed"}, std::pair{o.autodrive, "--autodrive"},
              std::pair{o.seconds.has_value(), "--seconds"},
              std::pair{!o.screenshotPath.empty(), "--screenshot"},
              std::pair{!o.dataDir.empty(), "--data-dir"}, std::pair{o.untilDone, "--until-done"},
              std::pair{o.watchLevels, "--watch-levels"}})
            if (given) {
                error =
                    std::string("--replay plays what the recording holds: ") + name + " cannot go with it";
                return std::nullopt;
            }
    }
    if (balance->parsed()) o.command = Options::Command::Balance;
    if (prefs->parsed()) {
        o.command = Options::Command::Prefs;
        // Called without arguments, get_subcommands returns the subcommands that were parsed, here
        // the single action, such as "list" or "delete".
        for (auto* sub : prefs->get_subcommands()) o.prefsAction = sub->get_name();
    }
    return o;
}

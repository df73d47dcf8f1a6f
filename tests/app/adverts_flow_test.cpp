// Adverts through the built game: the real menu and gameplay with the primary
// network filling, the fall-back network standing in, and an offline spell.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"

namespace {
using nlohmann::json;

ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}

std::string Slurp(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// A data dir with these advert fills, the privacy policy accepted and the given saved values.
void Prepare(const TempDir& data, double primaryFill, double fallbackFill,
             const std::vector<std::pair<std::string, std::string>>& saved = {}) {
    std::ofstream(data / "settings.json")
        << json{{"ads",
                 {{"max", {{"simulation", {{"fillRate", primaryFill}}}}},
                  {"admob", {{"simulation", {{"fillRate", fallbackFill}}}}}}}}
               .dump();
    ASSERT_EQ(Game({"prefs", "set", "policy", "1", "--data-dir", data.path()}).status, 0);
    for (const auto& [key, value] : saved)
        ASSERT_EQ(Game({"prefs", "set", key, value, "--data-dir", data.path()}).status, 0) << key;
}

std::string Script(const TempDir& dir, const std::vector<std::string>& lines) {
    const std::string path = dir / "script.jsonl";
    std::ofstream out(path);
    for (const auto& l : lines) out << l << "\n";
    return path;
}

struct Event {
    double t;
    std::string service, kind, name;
    json params;
};

std::vector<Event> Events(const TempDir& data) {
    std::vector<Event> out;
    std::ifstream in(data / "events.jsonl");
    for (std::string line; std::getline(in, line);) {
        auto j = json::parse(line);
        out.push_back({j["t"], j["service"], j["kind"], j["name"], j["params"]});
    }
    return out;
}

int Count(const std::vector<Event>& events, const std::string& name) {
    return static_cast<int>(std::count_if(events.begin(), events.end(), [&](const Event& e) {
        return e.service == "firebase" && e.name == name;
    }));
}

double FirstAt(const std::vector<Event>& events, const std::string& name) {
    for (const auto& e : events)
        if (e.name == name) return e.t;
    return -1;
}

std::string Saved(const TempDir& data, const std::string& key) {
    return Game({"prefs", "get", key, "--data-dir", data.path()}).out;
}

// The shipped ids and key, none of which may reach the log in the clear.
std::vector<std::string> Secrets() {
    auto settings =
        json::parse(Slurp(std::string(DW_SOURCE_DIR) + "/content/settings.json"), nullptr, true, true);
    std::vector<std::string> out;
    for (const char* k : {"sdkKey", "interstitialUnitId", "rewardedUnitId", "bannerUnitId", "mrecUnitId"})
        out.push_back(settings["ads"]["max"][k]);
    for (const char* k : {"interstitialUnitIds", "rewardedUnitIds", "rewardedInterstitialUnitIds"})
        for (const auto& id : settings["ads"]["admob"][k]) out.push_back(id);
    out.push_back(settings["ads"]["admob"]["appOpenUnitId"]);
    return out;
}

void ExpectNoSecretsIn(const std::string& log) {
    for (const std::string& secret : Secrets()) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}
}  // namespace

// From the splash to a won career level, every video the player asks for shown
// by the primary network and paid once; no reward line anywhere.
TEST(AdvertsFlow, EveryVideoThePlayerAsksForShowsAndPaysOnceFromTheMenuToAWonLevel) {
    DataDir data;
    Prepare(data, 1, 0, {{"TotalDistance", "10000"}, {"RewardedNos", "0"}});
    const std::vector<std::string> lines = {
        R"({"at": 7, "click": "FreeGold"})",   // the menu's free coins
        R"({"at": 12.5, "click": "SkipAd"})",  // skipped once its 5 s are over
        R"({"at": 13, "click": "ShowModeSelection"})",
        R"({"at": 13.5, "click": "SelectMode0"})",
        R"({"at": 14, "click": "SelectLevel1"})",
        R"({"at": 14.5, "click": "FreeGems"})",  // left to close itself
        R"({"at": 22, "click": "OnNextPressed"})",
        R"({"at": 22.5, "click": "WatchVideoToTry"})",  // car 1 lent for the drive
        R"({"at": 28, "click": "SkipAd"})",
        R"({"at": 28.5, "click": "LoadGameplay"})",
        R"({"at": 40, "click": "OnClickNosButton"})",  // the nitro stock is empty: a video for five
        R"({"at": 79, "click": "Claim3X"})",           // on the reward panel, after the win's interstitial
    };
    auto r = Game({"--headless", "--autodrive", "--script", Script(data, lines), "--seconds", "90",
                   "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    const json report = json::parse(r.out);
    const auto events = Events(data);
    EXPECT_EQ(report["outcome"], "complete");
    EXPECT_EQ(r.err.find("no active button"), std::string::npos) << r.err;

    // The menu's banner was up before the first video.
    bool banner = false;
    for (const auto& e : events)
        banner =
            banner || (e.name == "ad_impression" && e.params["ad_format"] == "Banner" && e.t >= 6 && e.t < 7);
    EXPECT_TRUE(banner) << "no banner impression on the menu";

    // One show and one payment per video.
    EXPECT_EQ(Count(events, "Max_Rewarded_Show"), 5);
    for (const char* paid : {"Rewarded_MainMenuFreeGold", "Rewarded_CarSelectionFreeGems", "Rewarded_TryCar",
                             "Rewarded_NosClaimed", "Rewarded_LevelCompleteClaim2X"})
        EXPECT_EQ(Count(events, paid), 1) << paid;
    EXPECT_EQ(report["ads"]["rewards_paid"], 5);
    EXPECT_EQ(report["ads"]["shown"]["primary"]["rewarded"], 5);
    // The save: 10,000 coins once, 50 gems, the level's 5,000 coins and 5 gems twice (coins picked up on
    // top), the lent car driven, five nitro charges.
    const int gold = report["gold"];
    EXPECT_GE(gold, 20000);
    EXPECT_LT(gold, 30000);
    EXPECT_EQ(report["gems"], 60);
    EXPECT_EQ(report["car"], 1);
    EXPECT_EQ(Saved(data, "TryCarNo"), "1\n");
    EXPECT_EQ(Saved(data, "player1"), "0\n") << "lent, not given";
    EXPECT_EQ(Saved(data, "RewardedNos"), "5\n");

    // The win's interstitial comes after the 1 s wait and the 3 s pop-up; the game stands still under each
    // advert.
    EXPECT_EQ(Count(events, "Max_Interstitial_Show"), 1);
    EXPECT_NEAR(FirstAt(events, "Max_Interstitial_Show") - FirstAt(events, "CareerMode_Complete_Level_1"), 4,
                0.1);
    EXPECT_LT(report["game_seconds"].get<double>(), report["real_seconds"].get<double>() - 30);
    EXPECT_TRUE(report["ads"]["rectangle"]) << "the reward panel's rectangle";
    ExpectNoSecretsIn(r.err);
}

// With the primary network empty the fall-back serves a video once its staged
// start is through, but only while the remote switch allows it.
TEST(AdvertsFlow, TheFallBackServesARewardedVideoOnlyWhenTheRemoteSwitchSaysSo) {
    for (bool failOver : {true, false}) {
        SCOPED_TRACE(failOver ? "FailOverAds true" : "FailOverAds false");
        DataDir data;
        Prepare(data, 0, 1);
        std::ofstream(data / "remote_config.json") << json{{"FailOverAds", failOver}}.dump();
        // The menu comes at 13 s: the app-open advert of the cold start stood the splash still for 7 s.
        const std::vector<std::string> lines = {
            R"({"at": 14, "click": "FreeGold"})",  // before the fall-back's staged start is through
            R"({"at": 22, "click": "FreeGold"})",
        };
        auto r = Game({"--headless", "--script", Script(data, lines), "--seconds", "32", "--report", "-",
                       "--data-dir", data.path()});
        ASSERT_EQ(r.status, 0) << r.err;
        const json report = json::parse(r.out);
        const auto events = Events(data);
        EXPECT_EQ(report["remote_config"]["FailOverAds"], failOver);
        EXPECT_EQ(report["ads"]["shown"]["fallback"]["app_open"], 1);
        EXPECT_EQ(report["ads"]["shown"]["primary"].size(), 0u);
        EXPECT_EQ(Count(events, "No_Rewarded_Avaliable_Internet"), failOver ? 1 : 2);
        EXPECT_EQ(Count(events, "RewardedShownhigh"), failOver ? 1 : 0);
        EXPECT_EQ(Count(events, "Rewarded_MainMenuFreeGold"), failOver ? 1 : 0);
        EXPECT_EQ(report["gold"], failOver ? 10000 : 0);
        EXPECT_EQ(report["ads"]["rewards_paid"], failOver ? 1 : 0);
        ExpectNoSecretsIn(r.err);
    }
}

// Offline the panel comes within 10 s and nothing fills; back online, Retry hides it and the adverts return.
TEST(AdvertsFlow, OfflineThePanelComesAndVideosWaitUntilRetryFindsTheNetwork) {
    DataDir data;
    Prepare(data, 1, 0);
    const std::vector<std::string> lines = {
        R"({"at": 30, "network": "none"})",
        R"({"at": 31, "click": "FreeGold"})",  // pays nothing
        R"({"at": 39.9, "click": "Retry"})",   // the panel is up; still offline it stays
        R"({"at": 40.5, "network": "local"})",
        R"({"at": 41, "click": "Retry"})",  // online: it goes
        R"({"at": 42, "click": "Retry"})",  // and is not there to press
        R"({"at": 43, "click": "FreeGold"})",
    };
    auto r = Game({"--headless", "--script", Script(data, lines), "--seconds", "52", "--report", "-",
                   "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    const json report = json::parse(r.out);
    const auto events = Events(data);
    EXPECT_EQ(Count(events, "No_Rewarded_Avaliable_No_Internet"), 1);
    EXPECT_EQ(Count(events, "Max_Rewarded_Show"), 1);
    EXPECT_GT(FirstAt(events, "Max_Rewarded_Show"), 43);
    EXPECT_EQ(report["gold"], 10000);
    const auto at = [&](const std::string& text) { return r.err.find(text); };
    EXPECT_NE(at("script: click Retry"), std::string::npos) << "the panel was up by 39.9 s";
    EXPECT_NE(at("script line 6: no active button named Retry"), std::string::npos) << "the panel went";
    EXPECT_EQ(at("script line 3: no active button"), std::string::npos);
    EXPECT_EQ(at("script line 5: no active button"), std::string::npos);
}

// The app-open advert's cold-start chance belongs to the splash: started
// straight into play, as the menu would, none comes.
TEST(AdvertsFlow, OnlyAStartFromTheSplashHasTheColdStartsAppOpenAdvert) {
    for (bool fromSplash : {true, false}) {
        SCOPED_TRACE(fromSplash ? "from the splash" : "straight into play");
        DataDir data;
        Prepare(data, 0, 1);
        std::vector<std::string> args = {"--headless", "--seconds",  "4",        "--report",
                                         "-",          "--data-dir", data.path()};
        if (!fromSplash) args.insert(args.end(), {"--mode", "CareerMode", "--level", "0"});
        auto r = Game(args);
        ASSERT_EQ(r.status, 0) << r.err;
        const json report = json::parse(r.out);
        EXPECT_EQ(report["ads"]["shown"]["fallback"].value("app_open", 0), fromSplash ? 1 : 0);
        EXPECT_EQ(report["ads"]["on_screen"].is_null(), !fromSplash);
    }
}

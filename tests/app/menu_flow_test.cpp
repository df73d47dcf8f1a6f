// The game played from its start: splash, menu, mode, level, car, play, reward, next.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}

std::string WriteScript(const TempDir& dir, const std::vector<std::string>& lines) {
    const std::string path = dir / "script.jsonl";
    std::ofstream out(path);
    for (const auto& l : lines) out << l << "\n";
    return path;
}

std::vector<std::string> SceneNames(const nlohmann::json& report) {
    std::vector<std::string> names;
    for (const auto& s : report["scenes"]) names.push_back(s["name"]);
    return names;
}

std::string ReadFile(const std::string& path) {
    std::ifstream in(path);
    std::stringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

// Through the menu's buttons: the splash is over at 6 s.
const std::vector<std::string> kToTheModes = {
    R"({"at": 7, "click": "AcceptPolicy"})",
    R"({"at": 7.5, "click": "ShowModeSelection"})",
};
}  // namespace

TEST(MenuFlow, AFreshGameGoesFromTheSplashThroughTheMenuIntoTheOpenWorld) {
    TempDir data;
    auto lines = kToTheModes;
    lines.push_back(R"({"at": 7.6, "click": "FreeGold"})");
    lines.push_back(R"({"at": 7.7, "reward": true})");        // the video pays: placement 1, free coins
    lines.push_back(R"({"at": 8, "click": "SelectMode0"})");  // career: locked until 10 km are driven
    lines.push_back(R"({"at": 8.2, "click": "SelectMode2"})");
    lines.push_back(R"({"at": 9, "click": "LoadGameplay"})");
    auto r = Game({"--headless", "--script", WriteScript(data, lines), "--seconds", "14", "--report", "-",
                   "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(SceneNames(report), (std::vector<std::string>{"Splash", "Menu", "Gameplay"}));
    EXPECT_EQ(report["scene"], "Gameplay");
    EXPECT_EQ(report["mode"], "OpenWorldMode");
    EXPECT_EQ(report["car"], 0);
    EXPECT_EQ(report["gold"], 10000);
    EXPECT_NE(r.err.find("no active button named SelectMode0"), std::string::npos) << "career is locked";
    EXPECT_NE(ReadFile(data / "events.jsonl").find("OpenWorldMode_Start_Level_1"), std::string::npos);

    auto prefs = Game({"prefs", "get", "policy", "--data-dir", data.path()});
    EXPECT_EQ(prefs.out, "1\n") << "the accepted privacy policy is saved";
}

TEST(MenuFlow, TenKilometresOpenTheCareerAndAWonLevelPaysAndGoesOn) {
    TempDir data;
    ASSERT_EQ(Game({"prefs", "set", "TotalDistance", "10000", "--data-dir", data.path()}).status, 0);
    auto lines = kToTheModes;
    lines.push_back(R"({"at": 8, "click": "SelectMode0"})");
    lines.push_back(R"({"at": 8.5, "click": "SelectLevel1"})");
    lines.push_back(R"({"at": 9, "click": "LoadGameplay"})");
    // The autodriver wins level 1 after about half a minute; the reward panel's Claim and then
    // its Next are pressed once they are offered, each at most once per loaded scene.
    for (int t = 44; t <= 48; t += 2)
        lines.push_back(R"({"at": )" + std::to_string(t) + R"(, "click": "Claim"})");
    for (int t = 56; t <= 64; t += 8)
        lines.push_back(R"({"at": )" + std::to_string(t) + R"(, "click": "Next"})");
    auto r = Game({"--headless", "--autodrive", "--script", WriteScript(data, lines), "--seconds", "70",
                   "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    const std::string events = ReadFile(data / "events.jsonl");
    ASSERT_NE(events.find("CareerMode_Start_Level_1"), std::string::npos) << r.err;
    ASSERT_NE(events.find("CareerMode_Complete_Level_1"), std::string::npos) << "the autodriver wins";
    EXPECT_EQ(SceneNames(report), (std::vector<std::string>{"Splash", "Menu", "Gameplay", "Gameplay"}));
    EXPECT_EQ(report["mode"], "CareerMode");
    EXPECT_EQ(report["level"], 1) << "next stores the following level";
    EXPECT_EQ(report["car"], 0);
    EXPECT_NE(events.find("CareerMode_Start_Level_2"), std::string::npos);
    // Level 1 pays 5000 coins and 5 gems; coins picked up on the way come on top.
    EXPECT_GE(report["gold"].get<int>(), 5000);
    EXPECT_EQ(report["gems"], 5);
    EXPECT_EQ(Game({"prefs", "get", "CurrentLevel", "--data-dir", data.path()}).out, "1\n");
}

// A fresh install with a remote document, played from the splash to a won
// career level: the privacy answer decides whether anything is reported; the
// remote values apply either way, each checked.
TEST(MenuFlow, ThePrivacyAnswerDecidesWhatIsReportedAndTheRemoteValuesApplyEither) {
    for (const char* answer : {"AcceptPolicy", "DeclinePolicy"}) {
        SCOPED_TRACE(answer);
        const bool accepted = std::string(answer) == "AcceptPolicy";
        TempDir data;
        ASSERT_EQ(Game({"prefs", "set", "TotalDistance", "10000", "--data-dir", data.path()}).status, 0);
        std::ofstream(data / "remote_config.json")
            << R"({"AdFrequency": 30, "UnlockMode": 2, "AutoMissionPanel": 5})";
        const std::vector<std::string> lines = {
            std::string(R"({"at": 7, "click": ")") + answer + "\"}",
            R"({"at": 7.5, "click": "ShowModeSelection"})",
            R"({"at": 8, "click": "SelectMode0"})",
            R"({"at": 8.5, "click": "SelectLevel1"})",
            R"({"at": 9, "click": "LoadGameplay"})",
        };
        auto r = Game({"--headless", "--autodrive", "--script", WriteScript(data, lines), "--seconds", "50",
                       "--report", "-", "--data-dir", data.path()});
        ASSERT_EQ(r.status, 0) << r.err;
        auto report = nlohmann::json::parse(r.out);
        EXPECT_EQ(report["outcome"], "complete");
        EXPECT_EQ(report["consent"], accepted ? "granted" : "declined");
        const auto& remote = report["remote_config"];
        EXPECT_EQ(remote["outcome"], "applied");
        EXPECT_EQ(remote["AdFrequency"], 30);
        EXPECT_EQ(remote["UnlockMode"], 2);
        EXPECT_EQ(remote["AutoMissionPanel"], 90) << "5 s is refused";
        EXPECT_EQ(remote["FailOverAds"], true) << "the in-app default";
        EXPECT_NE(r.err.find("Remote value \"AutoMissionPanel\" = \"5\""), std::string::npos);
        EXPECT_EQ(r.err.find("would reject the event name"), std::string::npos);

        std::ifstream events(data / "events.jsonl");
        std::vector<std::string> seen;
        for (std::string line; std::getline(events, line);) {
            ASSERT_TRUE(nlohmann::json::accept(line)) << line;
            auto j = nlohmann::json::parse(line);
            EXPECT_GE(j["t"].get<double>(), 7.0) << "before the answer: " << line;
            seen.push_back(j["service"].get<std::string>() + " " + j["kind"].get<std::string>() + " " +
                           j["name"].get<std::string>());
        }
        const std::string saved = Game({"prefs", "list", "--data-dir", data.path()}).out;
        if (!accepted) {
            EXPECT_TRUE(seen.empty()) << seen.front();
            EXPECT_EQ(saved.find("SetNetwork"), std::string::npos) << "no attribution stored: " << saved;
            continue;
        }
        for (const char* expected :
             {"firebase property sign_up_method", "firebase event Organic_User",
              "firebase event CareerMode_Start_Level_1", "gameanalytics progression CareerMode_Start_Level_1",
              "firebase event CareerMode_Complete_Level_1",
              "gameanalytics progression CareerMode_Complete_Level_1",
              "bytebrew event ThirdPartyAttribution"})
            EXPECT_NE(std::find(seen.begin(), seen.end(), expected), seen.end()) << expected;
        EXPECT_NE(saved.find("SetNetwork\tstring\tOrganic\n"), std::string::npos) << saved;
    }
}

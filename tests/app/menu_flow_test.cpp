// The game played from its start: splash, menu, mode, level, car, play, reward, next.
#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "content/ShopCatalogue.h"
#include "content/scenes/MenuScreens.h"
#include "menu/CarPaint.h"
#include "platform/widgets/ColorPicker.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Plays the built game as a child process and checks what it leaves behind. A test writes timed
// clicks, pointer moves and video rewards as JSON lines, runs the game headless on its own data
// folder, then reads the JSON report, the event log and the saved prefs. That folder carries the
// state from one process to the next, so prefs are set before the run and read after it. Script
// times are seconds into the run and have to follow the order in which the screens open.
ProcessResult Game(std::vector<std::string> args) {
    args.insert(args.begin(), GameBinary());
    return RunProcess(args);
}

// The stream closes on return, so the script is completely written before the game starts. A
// second call on the same folder overwrites the first script.
std::string WriteScript(const TempDir& dir, const std::vector<std::string>& lines) {
    const std::string path = dir / "script.jsonl";
    std::ofstream out(path);
    for (const auto& l : lines) out << l << "\n";
    return path;
}

// Keeps the report's order and its repeats: a career run that goes on to the next level lists
// "Gameplay" twice.
std::vector<std::string> SceneNames(const nlohmann::json& report) {
    std::vector<std::string> names;
    for (const auto& s : report["scenes"]) names.push_back(s["name"]);
    return names;
}

// A missing file reads as an empty string, so a search in it fails the expectation instead of
// throwing.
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
    DataDir data;
    auto lines = kToTheModes;
    lines.push_back(R"({"at": 7.6, "click": "FreeGold"})");
    lines.push_back(R"({"at": 7.7, "reward": true})");        // the video pays: placement 1, free coins
    // The click is meant to miss: it leaves a message on stderr, checked below, and the run
    // carries on to the next line.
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
    // A new save starts without coins, so the whole amount comes from the video paid at 7.7 s.
    EXPECT_EQ(report["gold"], 10000);
    EXPECT_NE(r.err.find("no active button named SelectMode0"), std::string::npos) << "career is locked";
    EXPECT_NE(ReadFile(data / "events.jsonl").find("OpenWorldMode_Start_Level_1"), std::string::npos);

    // A second process reads the save after the game has exited, which shows that the value
    // reached the disk and not just the game's memory.
    auto prefs = Game({"prefs", "get", "policy", "--data-dir", data.path()});
    EXPECT_EQ(prefs.out, "1\n") << "the accepted privacy policy is saved";
}

TEST(MenuFlow, TenKilometresOpenTheCareerAndAWonLevelPaysAndGoesOn) {
    DataDir data;
    // The distance is in metres: 10000 is the 10 km that open the career. It has to be saved
    // before the game starts.
    ASSERT_EQ(Game({"prefs", "set", "TotalDistance", "10000", "--data-dir", data.path()}).status, 0);
    auto lines = kToTheModes;
    lines.push_back(R"({"at": 8, "click": "SelectMode0"})");
    lines.push_back(R"({"at": 8.5, "click": "SelectLevel1"})");
    lines.push_back(R"({"at": 9, "click": "LoadGameplay"})");
    // The autodriver wins level 1 after about half a minute; the reward panel's Claim and then
    // its Next are pressed once they are offered, each at most once per loaded scene.
    for (int t = 44; t <= 48; t += 2)
        lines.push_back(R"({"at": )" + std::to_string(t) + R"(, "click": "Claim"})");
    // Claim is tried at 44, 46 and 48 s, Next at 56 and 64 s. A press that finds no button only
    // adds a line to stderr, which this test does not require to be empty of them.
    for (int t = 56; t <= 64; t += 8)
        lines.push_back(R"({"at": )" + std::to_string(t) + R"(, "click": "Next"})");
    auto r = Game({"--headless", "--autodrive", "--script", WriteScript(data, lines), "--seconds", "70",
                   "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    const std::string events = ReadFile(data / "events.jsonl");
    ASSERT_NE(events.find("CareerMode_Start_Level_1"), std::string::npos) << r.err;
    ASSERT_NE(events.find("CareerMode_Complete_Level_1"), std::string::npos) << "the autodriver wins";
    // The second Gameplay is level 2, loaded by the Next button.
    EXPECT_EQ(SceneNames(report), (std::vector<std::string>{"Splash", "Menu", "Gameplay", "Gameplay"}));
    EXPECT_EQ(report["mode"], "CareerMode");
    // Levels are counted from 0 in the report and the save but from 1 in button and event names,
    // so level 1 here is the one logged as CareerMode_Start_Level_2.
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
    // Each answer gets its own data folder inside the loop; otherwise the second pass would start
    // with the first answer already saved.
    for (const char* answer : {"AcceptPolicy", "DeclinePolicy"}) {
        SCOPED_TRACE(answer);
        const bool accepted = std::string(answer) == "AcceptPolicy";
        DataDir data;
        ASSERT_EQ(Game({"prefs", "set", "TotalDistance", "10000", "--data-dir", data.path()}).status, 0);
        // The temporary stream closes at the end of the statement, so the document is complete
        // before the game reads it. Two of its values are accepted and the third is refused.
        std::ofstream(data / "remote_config.json")
            << R"({"AdFrequency": 30, "UnlockMode": 2, "AutoMissionPanel": 5})";
        const std::vector<std::string> lines = {
            std::string(R"({"at": 7, "click": ")") + answer + "\"}",
            R"({"at": 7.5, "click": "ShowModeSelection"})",
            R"({"at": 8, "click": "SelectMode0"})",
            R"({"at": 8.5, "click": "SelectLevel1"})",
            R"({"at": 9, "click": "LoadGameplay"})",
        };
        // The level loads at 9 s and takes the autodriver about half a minute, so 50 s leaves time
        // for the win to be reported.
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
        // The refused 5 is not clamped to some nearest limit: the value in force is 90, and stderr
        // names the key with the rejected text.
        EXPECT_EQ(remote["AutoMissionPanel"], 90) << "5 s is refused";
        EXPECT_EQ(remote["FailOverAds"], true) << "the in-app default";
        EXPECT_NE(r.err.find("Remote value \"AutoMissionPanel\" = \"5\""), std::string::npos);
        EXPECT_EQ(r.err.find("would reject the event name"), std::string::npos);

        // If declining leaves no log file at all, the loop below reads nothing and the list stays
        // empty, which is what that case expects.
        std::ifstream events(data / "events.jsonl");
        std::vector<std::string> seen;
        for (std::string line; std::getline(events, line);) {
            // Checked before parsing, so a broken line fails with its own text instead of an
            // exception.
            ASSERT_TRUE(nlohmann::json::accept(line)) << line;
            auto j = nlohmann::json::parse(line);
            // The answer is clicked at 7 s, so an earlier time would mean something was logged
            // before the player had chosen.
            EXPECT_GE(j["t"].get<double>(), 7.0) << "before the answer: " << line;
            // Flattened to "service kind name", for example "firebase event Organic_User", so that
            // one string search covers all three fields.
            seen.push_back(j["service"].get<std::string>() + " " + j["kind"].get<std::string>() + " " +
                           j["name"].get<std::string>());
        }
        const std::string saved = Game({"prefs", "list", "--data-dir", data.path()}).out;
        if (!accepted) {
            // The message is evaluated only when the expectation fails, and then the list has a
            // first element to show.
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
        // The listing prints key, type and value separated by tabs, one entry to a line.
        EXPECT_NE(saved.find("SetNetwork\tstring\tOrganic\n"), std::string::npos) << saved;
    }
}

// A fresh save with 6000 coins, through the garage, the paint screen, the
// shop and the store by their buttons, a drag and paid videos; then the car
// painted is driven.
TEST(MenuFlow, TheGaragePaintShopAndStoreSpendAndGrantIntoTheSave) {
    DataDir data;
    // Buying car 1 for 5000 leaves 1000 coins, the base of the sum checked at the end.
    ASSERT_EQ(Game({"prefs", "set", "CurrentGold", "6000", "--data-dir", data.path()}).status, 0);
    std::vector<std::string> lines = {
        R"({"at": 7, "click": "AcceptPolicy"})", R"({"at": 7.5, "click": "ShowGarage"})",
        R"({"at": 8, "click": "nextCar"})",      R"({"at": 8.5, "click": "buyCar"})",  // car 1 for 5000
        R"({"at": 9, "click": "nextCar"})",                                            // car 2: four videos
    };
    // Requests go out at 9.5, 9.8, 10.1 and 10.4 s, each paid 0.1 s later. The last payment, at
    // 10.5 s, comes before the panel is closed at 11 s.
    for (int i = 0; i < 4; ++i) {
        lines.push_back(R"({"at": )" + std::to_string(9.5 + i * 0.3) + R"(, "click": "watchAdd"})");
        lines.push_back(R"({"at": )" + std::to_string(9.6 + i * 0.3) + R"(, "reward": true})");
    }
    // The body picker's hue bar at hue 0.6, then a drag across its square; a finish; pattern 3.
    for (const char* l :
         {R"({"at": 11, "click": "CloseUnlockPanel"})", R"({"at": 11.2, "click": "paintCar"})",
          R"({"at": 11.6, "pointer": "press", "x": 1825, "y": 548})", R"({"at": 11.8, "pointer": "release"})",
          R"({"at": 12.0, "pointer": "press", "x": 1400, "y": 360})",
          R"({"at": 12.3, "pointer": "move", "x": 1500, "y": 380})",
          R"({"at": 12.6, "pointer": "move", "x": 1700, "y": 400})", R"({"at": 12.9, "pointer": "release"})",
          R"({"at": 13.2, "click": "2"})", R"({"at": 13.5, "click": "IsDecalColor"})",
          R"({"at": 13.8, "click": "3"})", R"({"at": 14.2, "click": "backFromPaint"})",
          R"({"at": 14.5, "click": "BackFromGarage"})", R"({"at": 15, "click": "ShowShop"})"})
        lines.push_back(l);
    // Three videos pay for one case, the last at 16.0 s, ahead of the pop-up being closed at 16.3
    // s.
    for (int i = 0; i < 3; ++i) {
        lines.push_back(R"({"at": )" + std::to_string(15.3 + i * 0.3) + R"(, "click": "caseNo3"})");
        lines.push_back(R"({"at": )" + std::to_string(15.4 + i * 0.3) + R"(, "reward": true})");
    }
    for (const char* l : {R"({"at": 16.3, "click": "ClosePopup"})",
                          R"({"at": 16.5, "click": "BackFromShop"})", R"({"at": 17, "click": "ShowStore"})",
                          R"({"at": 17.3, "click": "FreeGems"})", R"({"at": 17.4, "reward": true})"})
        lines.push_back(l);
    auto r = Game(
        {"--headless", "--script", WriteScript(data, lines), "--seconds", "18", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    // A click that misses does not change the exit status, so it is looked for here, before the
    // saved values that would be wrong because of it.
    EXPECT_EQ(r.err.find("script line"), std::string::npos) << "every click found its button:\n" << r.err;

    // Reads one saved value through a new process and drops the newline that the command prints
    // after it.
    auto get = [&](const char* key) {
        auto p = Game({"prefs", "get", key, "--data-dir", data.path()});
        EXPECT_EQ(p.status, 0) << key;
        return p.out.substr(0, p.out.find('\n'));
    };
    std::vector<ShopProduct> products;
    std::string error;
    ASSERT_TRUE(content::LoadShopProducts(products, error)) << error;
    // Index 2 is the product behind caseNo3. Its currency and amount come from the catalogue, so
    // the sums below follow the content: the amount is added either to the 1000 coins left over or
    // to the 50 gems from the FreeGems video.
    const ShopProduct& third = products.at(2);
    const bool coins = third.currency == ShopProduct::Currency::Coins;
    EXPECT_EQ(get("CurrentGold"), std::to_string(1000 + (coins ? third.amount : 0)));
    EXPECT_EQ(get("CurrentGems"), std::to_string(50 + (coins ? 0 : third.amount)));
    // Owning a car shows under two keys, and both are set for the bought car 1 and for car 2,
    // unlocked by videos.
    for (const char* key : {"player1", "player2", "Car1", "Car2"}) EXPECT_EQ(get(key), "1") << key;
    EXPECT_EQ(get("player3"), "0");
    EXPECT_EQ(get("DecalID"), "3");
    EXPECT_EQ(get("PaintFinish"), "2");
    EXPECT_EQ(get("PaintedCar"), "2");
    EXPECT_EQ(get("ADD3"), "0");
    // The drag ended at saturation 310/370 and value 300/380, in hue 0.6.
    auto color = CarPaint::DecodeColor("CarColor", get("CarColor"));
    // Stops the test if the saved text does not decode, since the lines below dereference the
    // result.
    ASSERT_TRUE(color);
    const Color expected = ColorPicker::HSVToRGB(0.6f, 310.0f / 370.0f, 300.0f / 380.0f);
    // The tolerance of 0.001 is about a quarter of one step of an 8-bit channel, so the colour has
    // to survive saving with finer precision than that.
    EXPECT_NEAR(color->r, expected.r, 1e-3f);
    EXPECT_NEAR(color->g, expected.g, 1e-3f);
    EXPECT_NEAR(color->b, expected.b, 1e-3f);
    EXPECT_FLOAT_EQ(color->a, 1);

    // The car just unlocked is owned where play reads it: it is driven.
    auto drive = Game({"--headless", "--mode", "CareerMode", "--level", "0", "--car", "2", "--seconds", "3",
                       "--report", "-", "--data-dir", data.path()});
    // A failed run may print no report, and parsing empty output would throw, so the status is
    // settled first.
    ASSERT_EQ(drive.status, 0) << drive.err;
    auto report = nlohmann::json::parse(drive.out);
    EXPECT_EQ(report["car"], 2);
    EXPECT_EQ(report["level_path"], "Career/Level1");
    EXPECT_EQ(drive.err.find("neither owned nor lent"), std::string::npos) << drive.err;
}

// A fresh save that has opened career level 10 and driven 10 km, through the
// achievements, the rewards panel's free gift and its three video offers by
// their buttons and paid videos; then the last career level in the last car.
TEST(MenuFlow, AchievementsTheFreeGiftAndTheVideoOffersPayIntoTheSaveAndOpenEverything) {
    DataDir data;
    // Ten open levels are the starting point; the levels offer later raises this same key to 30.
    ASSERT_EQ(Game({"prefs", "set", "CareerUnlockedLevel", "10", "--data-dir", data.path()}).status, 0);
    ASSERT_EQ(Game({"prefs", "set", "TotalDistance", "10000", "--data-dir", data.path()}).status, 0);
    std::vector<std::string> lines;
    // Takes the inside of a JSON object and adds the time: at(7, ...) with a click gives {"at":
    // 7.000000, "click": "AcceptPolicy"}.
    auto at = [&](double t, const std::string& rest) {
        lines.push_back(R"({"at": )" + std::to_string(t) + ", " + rest + "}");
    };
    auto click = [&](double t, const char* name) { at(t, std::string(R"("click": ")") + name + "\""); };
    // Each video asked for by the pop-up, then paid.
    auto videos = [&](double t, int n) {
        // Each round is a request and, 0.05 s later, its payment; rounds are 0.15 s apart. The
        // time after the last round is returned, so the next click can be placed relative to it.
        for (int i = 0; i < n; ++i, t += 0.15) {
            click(t, "WatchRewardedVideo");
            at(t + 0.05, R"("reward": true)");
        }
        return t;
    };
    click(7, "AcceptPolicy");
    click(7.3, "ShowAchievements");
    click(7.6, "L4_Claim");
    click(7.9, "ClosePopup");
    click(8.2, "BackFromAchievements");
    click(8.5, "OnPromoClosePressed");  // the main screen's own offer, shown on coming back
    click(8.8, "ToggleThis");
    click(9.0, "ShowVehiclePanel1");
    click(9.2, "ClaimTimed");
    click(9.4, "Back");
    click(9.6, "ShowVehiclePanel2");
    click(9.8, "OpenCarsPromo");
    // Ten videos from 10 s are requested up to 11.35 s and the last is paid at 11.4 s. The call
    // returns 11.5, so the claim comes at 11.7 s, before the next offer opens at 12 s.
    click(videos(10, 10) + 0.2, "OnClaimPressed");
    click(12, "OpenLevelsPromo");
    click(videos(12.2, 6) + 0.2, "OnClaimPressed");
    click(13.6, "Back");
    click(13.8, "ShowVehiclePanel3");
    click(14, "OpenRemoveAdsPromo");
    // Eight videos from 14.2 s return 15.4, which puts the claim at 15.6 s, ahead of the Back at
    // 15.9 s.
    click(videos(14.2, 8) + 0.2, "OnClaimPressed");
    click(15.9, "Back");
    click(16.1, "Back");
    click(16.3, "ShowModeSelection");
    click(17.3, "SelectMode0");
    // Can only be pressed because the levels offer was claimed earlier in the script: the save
    // began with 10 levels open.
    click(17.8, "SelectLevel30");
    // Twenty presses, from 18.3 to 20.2 s, step from car 0 to car 20, before play is started at
    // 20.6 s.
    for (int i = 0; i < 20; ++i) click(18.3 + i * 0.1, "OnNextPressed");
    click(20.6, "LoadGameplay");
    auto r = Game({"--headless", "--script", WriteScript(data, lines), "--seconds", "26", "--report", "-",
                   "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("script line"), std::string::npos) << "every click found its button:\n" << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "Gameplay");
    // SelectLevel30 is index 29. The layout it loads is Career/Level15, so a layout's number
    // cannot be worked out as the index plus one, although index 0 does load Career/Level1.
    EXPECT_EQ(report["level"], 29);
    EXPECT_EQ(report["car"], 20);
    EXPECT_EQ(report["level_path"], "Career/Level15");

    auto get = [&](const char* key) {
        auto p = Game({"prefs", "get", key, "--data-dir", data.path()});
        EXPECT_EQ(p.status, 0) << key;
        return p.out.substr(0, p.out.find('\n'));
    };
    const content::TimedGift& gift = content::TimedGifts().at(0);
    // Building a std::string compares the text of the unit. The gift then counts towards coins or
    // gems, whichever the content says.
    const bool coins = std::string(gift.unit) == "coins";
    EXPECT_EQ(get("CurrentGold"), std::to_string(1000 + (coins ? gift.amount : 0))) << "milestone 4's coins";
    EXPECT_EQ(get("CurrentGems"), std::to_string(coins ? 0 : gift.amount));
    // Claiming the gift at index 0 moves the saved index on to the next one.
    EXPECT_EQ(get("Calendar_TimedIndex"), "1");
    for (const char* key :
         {"claim4", "player20", "RemoveAds", "PromoUsed", "LevelsPromoUsed", "RemoveAdPromoUsed"})
        EXPECT_EQ(get(key), "1") << key;
    // Only milestone 4 was claimed, and the earlier milestones must not be marked along with it.
    for (const char* key : {"claim1", "claim2"}) EXPECT_EQ(get(key), "0") << key;
    EXPECT_EQ(get("CareerUnlockedLevel"), "30");
    // This key was not set beforehand, so its value comes from the run itself.
    EXPECT_EQ(get("DemolitionUnlockedLevel"), "5");
}

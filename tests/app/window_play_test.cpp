// Playing in the window as a new player would, under a virtual X display: by
// keys alone from launch to a level and back, the wedged car of the career's
// first level, captions that fit from 800x600 to 1920x1080, and web pages that
// open in the desktop's browser from a window only.
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <stb/stb_image.h>

#include "tests/support/Captions.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in, nullptr, false);
}

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

using testsupport::OperationName;

bool Has(const nlohmann::json& list, const std::string& what) {
    return std::any_of(list.begin(), list.end(), [&](const nlohmann::json& x) { return x == what; });
}

// A fresh save that has driven 10 km (the career opens there), with no advert fills.
void TenKilometres(const std::string& dataDir) {
    AdFreeDataDir(dataDir);
    auto r = RunProcess({GameBinary(), "prefs", "set", "TotalDistance", "10000", "--data-dir", dataDir});
    ASSERT_EQ(r.status, 0) << r.err;
}

// The menu route of the career level 1 crash: accept the policy, career, level
// 1, car 0, play; gas from 14 s, full right steer from 26 s.
const char* kCareerCrash = R"({"at":6.5,"click":"AcceptPolicy"}
{"at":7,"click":"ShowModeSelection"}
{"at":7.5,"click":"SelectMode0"}
{"at":8,"click":"SelectLevel1"}
{"at":8.5,"click":"LoadGameplay"}
{"at":14,"input":{"gas":1}}
{"at":26,"input":{"gas":1,"steer":1}}
)";
}  // namespace

// The walkthrough's script (docs/screenshots/keys-walkthrough.script.jsonl)
// presses keys only; the driving is the autodriver's, on the same pedals.
// Each of its shots is checked for what the player sees there.
TEST(WindowPlay, KeysOnlyFromLaunchToALevelAndBackHome) {
    REQUIRE_XVFB();
    TempDir dir;
    TenKilometres(dir / "data");
    const std::string script = std::string(DW_SOURCE_DIR) + "/docs/screenshots/keys-walkthrough.script.jsonl";
    auto r = UnderXvfb({"/bin/sh", "-c",
                        "cd " + Quoted(dir.path()) + " && " + Quoted(GameBinary()) +
                            " --autodrive --seconds 70.5 --script " + Quoted(script) +
                            " --report report.json --data-dir data"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err.find("\"click\""), std::string::npos);
    EXPECT_EQ(r.err.find("script: click"), std::string::npos) << "keys only";
    const nlohmann::json report = ReadJson(dir / "report.json");
    ASSERT_TRUE(report.is_object());

    const struct {
        const char* shot;
        const char* scene;
        const char* focus;    // "" when nothing holds it (in play the arrows drive)
        const char* caption;  // a text the player reads there
    } steps[] = {
        {"keys-01-splash.png", "Splash", "", "DENTWORKS"},
        {"keys-02-privacy.png", "Menu", "AcceptPolicy", "Accept"},
        {"keys-03-main-menu.png", "Menu", "ShowModeSelection", "PLAY"},
        {"keys-04-modes.png", "Menu", "SelectMode0", "CAREER"},
        {"keys-05-levels.png", "Menu", "SelectLevel1", "CAREER"},
        {"keys-06-car.png", "Menu", "LoadGameplay", "PLAY"},
        {"keys-07-loading.png", "Menu", "", "LOADING"},
        {"keys-08-play.png", "Gameplay", "", "Respawn"},
        {"keys-09-pause.png", "Gameplay", "Resume", "PAUSED"},
        {"keys-10-resumed.png", "Gameplay", "", "Pause"},
        {"keys-12-level-end.png", "Gameplay", "", "LEVEL COMPLETE!"},
        {"keys-13-rewards.png", "Gameplay", "Claim", "CLAIM"},
        {"keys-14-claimed.png", "Gameplay", "Next", "Next"},
        {"keys-16-level-2.png", "Gameplay", "", "Handbrake"},
        {"keys-17-pause.png", "Gameplay", "Resume", "PAUSED"},
        {"keys-18-home-focused.png", "Gameplay", "Home", "Home"},
        {"keys-20-menu.png", "Menu", "ClaimToday", "DAILY REWARD"},
    };
    const auto& shots = report["script_screenshots"];
    ASSERT_EQ(shots.size(), 20u) << "every step was shot";
    for (const auto& step : steps) {
        const auto it = std::find_if(shots.begin(), shots.end(),
                                     [&](const nlohmann::json& s) { return s["path"] == step.shot; });
        ASSERT_NE(it, shots.end()) << step.shot;
        const nlohmann::json& s = *it;
        EXPECT_TRUE(std::filesystem::exists(dir / step.shot)) << step.shot;
        EXPECT_EQ(s["scene"], step.scene) << step.shot;
        EXPECT_EQ(s["focus"].is_null() ? "" : s["focus"].get<std::string>(), step.focus) << step.shot;
        EXPECT_TRUE(Has(s["captions"], step.caption)) << step.shot << " shows " << s["captions"].dump();
        // The player reads captions, never the names scripts find the buttons by.
        for (const auto& text : s["captions"])
            EXPECT_FALSE(OperationName(text.get<std::string>())) << step.shot << ": " << text;
        // What holds the focus is a button a player can press there.
        if (*step.focus) {
            EXPECT_TRUE(Has(s["buttons"], step.focus)) << step.shot;
        }
    }
    // The way it went: two drives, the first won and paid, and home to the menu.
    std::vector<std::string> loads;
    for (const auto& l : report["scenes"]) loads.push_back(l["name"]);
    EXPECT_EQ(loads, (std::vector<std::string>{"Splash", "Menu", "Gameplay", "Gameplay", "Menu"}));
    EXPECT_EQ(report["scene"], "Menu");
    EXPECT_EQ(report["level"], 1) << "Next went on to level 2";
    EXPECT_GE(report["gold"].get<int>(), 5000);
    EXPECT_EQ(report["gems"], 5);
}

// The crash of the issue's script, through the menu route: the car wedges its
// nose on the first block's corner, which its own body hides from the chase
// camera. Pressing Respawn takes it back to where it last drove well, its
// panels still on, and it drives on past the spot.
TEST(WindowPlay, TheWedgedCareerCarOfTheMenuRouteDrivesOnAfterARespawn) {
    REQUIRE_XVFB();
    TempDir dir;
    TenKilometres(dir / "stuck");
    TenKilometres(dir / "free");
    std::ofstream(dir / "stuck.jsonl") << kCareerCrash;
    std::ofstream(dir / "free.jsonl") << kCareerCrash << R"({"at":30,"click":"OnclickresawnCar"}
{"at":30,"screenshot":")" << dir / "respawned.png"
                                      << R"("}
{"at":30,"input":{"gas":1,"steer":0.3}}
{"at":31,"input":{"gas":1}}
)";
    auto stuck = std::async(std::launch::async, [&] {
        return UnderXvfb({GameBinary(), "--script", dir / "stuck.jsonl", "--screenshot", dir / "stuck.png",
                          "--at", "29.5", "--report", dir / "stuck.json", "--data-dir", dir / "stuck"});
    });
    // Shot on its way, past the spot and short of the second block.
    auto free = UnderXvfb({GameBinary(), "--script", dir / "free.jsonl", "--screenshot", dir / "free.png",
                           "--at", "35.2", "--report", dir / "free.json", "--data-dir", dir / "free"});
    const auto s = stuck.get();
    ASSERT_EQ(s.status, 0) << s.err;
    ASSERT_EQ(free.status, 0) << free.err;

    const nlohmann::json wedged = ReadJson(dir / "stuck.json");
    ASSERT_TRUE(wedged["car_position"].is_array()) << wedged.dump();
    EXPECT_NEAR(wedged["car_position"][2].get<double>(), 112.2, 0.5) << "where the issue's car stopped";
    EXPECT_NEAR(wedged["car_inputs"]["speed_kmh"].get<double>(), 0, 1) << "stopped, with the gas held";
    EXPECT_EQ(wedged["car_inputs"]["gas"], 1.0);

    const nlohmann::json after = ReadJson(dir / "free.json");
    EXPECT_GT(after["car_position"][2].get<double>(), 120) << "the car drove on past z 112.2";
    EXPECT_EQ(after["outcome"], "none");
    const auto& shot = after["script_screenshots"][0];
    EXPECT_TRUE(Has(shot["captions"], "Respawn")) << "the button says what it does";
    // The respawn kept the panels the crash had left on.
    for (const char* panel : {"Hood", "Trunk", "DoorR", "BumperR"})
        EXPECT_NE(after["car_panels"][panel], "off") << panel << ": " << after["car_panels"].dump();
}

// Every text drawn on the main screens fits its box, in a small window and a large one.
TEST(WindowPlay, CaptionsFitTheirBoxesFrom800x600To1920x1080) {
    REQUIRE_XVFB();
    TempDir dir;
    std::ofstream(dir / "hud.jsonl") << R"({"at":0.5,"click":"SkipIntro"}
)";
    std::ofstream(dir / "pause.jsonl") << R"({"at":0.5,"click":"SkipIntro"}
{"at":2,"key":"Escape"}
)";
    std::ofstream(dir / "cars.jsonl") << R"({"at":6.5,"key":"Return"}
{"at":7,"key":"Return"}
{"at":7.6,"key":"Right"}
{"at":7.8,"key":"Right"}
{"at":8,"key":"Return"}
)";
    struct Shot {
        const char* what;
        std::vector<std::string> args;
    };
    const Shot shots[] = {
        {"privacy dialog", {"--at", "6.4"}},
        {"car selection", {"--script", dir / "cars.jsonl", "--at", "8.6"}},
        {"driving HUD", {"--mode", "CareerMode", "--level", "0", "--script", dir / "hud.jsonl", "--at", "2"}},
        {"pause panel",
         {"--mode", "CareerMode", "--level", "0", "--script", dir / "pause.jsonl", "--at", "2.5"}},
    };
    struct Size {
        int w, h;
    };
    std::vector<std::future<std::pair<std::string, ProcessResult>>> runs;
    int n = 0;
    for (Size size : {Size{800, 600}, Size{1920, 1080}})
        for (const Shot& shot : shots) {
            const std::string name = std::to_string(n++);
            std::vector<std::string> args{GameBinary(),
                                          "--width",
                                          std::to_string(size.w),
                                          "--height",
                                          std::to_string(size.h),
                                          "--screenshot",
                                          dir / (name + ".png"),
                                          "--report",
                                          dir / (name + ".json"),
                                          "--data-dir",
                                          AdFreeDataDir(dir / ("data" + name))};
            args.insert(args.end(), shot.args.begin(), shot.args.end());
            const std::string label =
                std::string(shot.what) + " at " + std::to_string(size.w) + "x" + std::to_string(size.h);
            // Started a moment apart, so their virtual displays do not collide.
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
            runs.push_back(std::async(std::launch::async, [args, label, name, size] {
                return std::make_pair(label + "#" + name,
                                      UnderXvfb(args, std::to_string(size.w) + "x" + std::to_string(size.h)));
            }));
        }
    for (auto& run : runs) {
        auto [label, r] = run.get();
        const std::string name = label.substr(label.find('#') + 1);
        label = label.substr(0, label.find('#'));
        ASSERT_EQ(r.status, 0) << label << ": " << r.err;
        const nlohmann::json report = ReadJson(dir / (name + ".json"));
        ASSERT_TRUE(report.is_object()) << label;
        ASSERT_GT(report["captions"].size(), 5u) << label;
        for (const auto& c : report["captions"]) {
            EXPECT_TRUE(c["fits"].get<bool>())
                << label << ": \"" << c["text"].get<std::string>() << "\" " << c.dump();
            // Still a size a player can read.
            EXPECT_GE(c["size"].get<double>(), 7.0) << label << ": " << c.dump();
            EXPECT_FALSE(OperationName(c["text"].get<std::string>())) << label << ": " << c.dump();
        }
    }
}

// The menu's web pages go to the desktop's browser from a window; a headless
// run only says which address it would open.
TEST(WindowPlay, WebPagesOpenInTheBrowserFromAWindowOnly) {
    REQUIRE_XVFB();
    TempDir dir;
    // A stand-in browser opener first on the path, writing down what it was given.
    std::filesystem::create_directories(dir / "bin");
    {
        std::ofstream opener(dir / "bin/xdg-open");
        opener << "#!/bin/sh\necho \"$@\" >> " << Quoted(dir / "opened.txt") << "\n";
    }
    std::filesystem::permissions(dir / "bin/xdg-open", std::filesystem::perms::owner_all);
    std::ofstream(dir / "pages.jsonl") << R"({"at":6.5,"click":"AcceptPolicy"}
{"at":7,"click":"MoreGamesEvent"}
{"at":7.2,"click":"Event_Privacy"}
{"at":7.4,"click":"Event_VisitWebsite"}
)";
    const std::string path = "PATH=" + dir / "bin" + ":" + std::getenv("PATH");
    auto window = UnderXvfb({GameBinary(), "--script", dir / "pages.jsonl", "--seconds", "8.5", "--data-dir",
                             AdFreeDataDir(dir / "window")},
                            "1280x720", {path});
    ASSERT_EQ(window.status, 0) << window.err;
    // The opener runs on its own; give it a moment to write.
    for (int i = 0; i < 50 && !std::filesystem::exists(dir / "opened.txt"); ++i) usleep(100000);
    std::ifstream in(dir / "opened.txt");
    std::vector<std::string> opened;
    for (std::string line; std::getline(in, line);) opened.push_back(line);
    ASSERT_EQ(opened.size(), 2u) << window.err;
    for (const auto& address : opened) EXPECT_EQ(address.rfind("https://", 0), 0u) << address;

    std::filesystem::remove(dir / "opened.txt");
    auto headless =
        RunProcess({"/usr/bin/env", path, GameBinary(), "--headless", "--script", dir / "pages.jsonl",
                    "--seconds", "8.5", "--data-dir", AdFreeDataDir(dir / "headless")});
    ASSERT_EQ(headless.status, 0) << headless.err;
    usleep(300000);
    EXPECT_FALSE(std::filesystem::exists(dir / "opened.txt")) << "headless opened a page";
    EXPECT_NE(headless.err.find("open address: https://"), std::string::npos) << headless.err;
}

// The demolition course ends with the car blown up: the burnt wreck stays in
// the middle of the picture while the camera drifts back, and the report's
// box is where its dark body is drawn.
TEST(WindowPlay, TheBurntCarStaysInTheFrameWhereItsBoxSays) {
    REQUIRE_XVFB();
    TempDir dir;
    // Once the fire of the blast has died down, and later.
    const std::vector<std::string> times{"35.5", "38.5"};
    std::vector<std::future<ProcessResult>> runs;
    for (const std::string& at : times)
        runs.push_back(std::async(std::launch::async, [&dir, at] {
            return UnderXvfb({GameBinary(), "--mode", "DemolitionMode", "--level", "0", "--autodrive",
                              "--screenshot", dir / (at + ".png"), "--at", at, "--report",
                              dir / (at + ".json"), "--data-dir", AdFreeDataDir(dir / ("data" + at))});
        }));
    for (size_t i = 0; i < times.size(); ++i) {
        const std::string& at = times[i];
        const std::string png = dir / (at + ".png"), json = dir / (at + ".json");
        const ProcessResult r = runs[i].get();
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json report = ReadJson(json);
        ASSERT_EQ(report["outcome"], "complete") << at;
        const auto& box = report["car_screen_box"];
        ASSERT_TRUE(box.is_object()) << at;
        // Well inside the frame, not cut off at its edge.
        EXPECT_GT(box["x0"].get<double>(), 1280 * 0.15) << at << " " << box.dump();
        EXPECT_LT(box["x1"].get<double>(), 1280 * 0.85) << at << " " << box.dump();
        EXPECT_GT(box["y0"].get<double>(), 720 * 0.15) << at << " " << box.dump();
        EXPECT_LT(box["y1"].get<double>(), 720 * 0.85) << at << " " << box.dump();
        // The charred body is darker than the yard around it: most of the box is it.
        int w = 0, h = 0, comp = 0;
        std::unique_ptr<unsigned char, void (*)(void*)> img(stbi_load(png.c_str(), &w, &h, &comp, 3),
                                                            stbi_image_free);
        ASSERT_TRUE(img) << png;
        long dark = 0, all = 0;
        for (int y = box["y0"].get<int>(); y < box["y1"].get<int>(); ++y)
            for (int x = box["x0"].get<int>(); x < box["x1"].get<int>(); ++x) {
                const unsigned char* p = img.get() + (static_cast<size_t>(y) * w + x) * 3;
                ++all;
                dark += std::max({p[0], p[1], p[2]}) < 40;
            }
        EXPECT_GT(double(dark) / double(all), 0.3) << at << ": the box is not on the wreck";
    }
}

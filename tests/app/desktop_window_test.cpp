// The window under a virtual X display: screenshots of a level, the car's
// pixels where its projected box says, clicks and keys reaching the game.
#include <stb/stb_image.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
nlohmann::json ReadJson(const std::string& path) {
    std::ifstream in(path);
    return nlohmann::json::parse(in);
}

struct Png {
    int width = 0, height = 0;
    std::unique_ptr<unsigned char, void (*)(void*)> data{nullptr, stbi_image_free};
    bool Load(const std::string& path) {
        int comp = 0;
        data.reset(stbi_load(path.c_str(), &width, &height, &comp, 3));
        return data != nullptr;
    }
    const unsigned char* At(int x, int y) const {
        return data.get() + (static_cast<size_t>(y) * width + x) * 3;
    }
};

// Shaded paint: the pixel's colour, scaled to its brightest channel, close to
// the paint's the same way (light and shadow change brightness, not hue).
bool LooksLike(const unsigned char* p, const nlohmann::json& paint) {
    const float m = std::max({p[0], p[1], p[2]}) / 255.0f;
    if (m < 0.1f) return false;
    const float c[3] = {paint[0].get<float>(), paint[1].get<float>(), paint[2].get<float>()};
    const float cm = std::max({c[0], c[1], c[2]});
    float d = 0;
    for (int i = 0; i < 3; ++i) {
        const float e = p[i] / 255.0f / m - c[i] / cm;
        d += e * e;
    }
    return d < 0.09f;
}

struct Coverage {
    double inside = 0, outside = 0;
};
Coverage PaintCoverage(const Png& img, const nlohmann::json& box, const nlohmann::json& paint) {
    const int x0 = box["x0"].get<int>(), x1 = box["x1"].get<int>(), y0 = box["y0"].get<int>(),
              y1 = box["y1"].get<int>();
    long in = 0, inTotal = 0, out = 0, outTotal = 0;
    for (int y = 0; y < img.height; ++y)
        for (int x = 0; x < img.width; ++x) {
            const bool inside = x >= x0 && x < x1 && y >= y0 && y < y1;
            const bool like = LooksLike(img.At(x, y), paint);
            (inside ? inTotal : outTotal)++;
            if (like) (inside ? in : out)++;
        }
    return {inTotal ? double(in) / inTotal : 0, outTotal ? double(out) / outTotal : 0};
}
}  // namespace

// The car drives off and turns: at both times the pixels inside its projected
// box are mostly its paint (and little of the paint is elsewhere), the box
// moves with the turn, and the scene behind it moves as well.
TEST(DesktopWindow, ScreenshotsShowTheCarWhereItsBoxSaysAsItDrives) {
    REQUIRE_XVFB();
    TempDir dir;
    {
        std::ofstream script(dir / "drive.jsonl");
        script << "{\"at\": 0.5, \"input\": {\"gas\": 1}}\n{\"at\": 3.5, \"input\": {\"gas\": 1, \"steer\": "
                  "1}}\n";
    }
    struct Shot {
        const char* at;
        nlohmann::json report;
        Png png;
    } shots[2] = {{"3.5", {}, {}}, {"5.5", {}, {}}};
    for (Shot& s : shots) {
        const std::string png = dir / (std::string("shot") + s.at + ".png");
        const std::string report = dir / (std::string("shot") + s.at + ".json");
        auto r = UnderXvfb({GameBinary(), "--mode", "CareerMode", "--level", "0", "--car", "0", "--script",
                            dir / "drive.jsonl", "--screenshot", png, "--at", s.at, "--report", report,
                            "--data-dir", AdFreeDataDir(dir / (std::string("data") + s.at))});
        ASSERT_EQ(r.status, 0) << r.err;
        s.report = ReadJson(report);
        ASSERT_TRUE(s.png.Load(png)) << png;
        EXPECT_EQ(s.png.width, 1280);
        EXPECT_EQ(s.png.height, 720);
        ASSERT_TRUE(s.report["car_screen_box"].is_object()) << s.report.dump();
        EXPECT_TRUE(s.report["car_screen_box"]["on_screen"].get<bool>());
        const Coverage c = PaintCoverage(s.png, s.report["car_screen_box"], s.report["car_color"]);
        EXPECT_GT(c.inside, 0.45) << "at " << s.at << ": the box is not mostly paint";
        EXPECT_LT(c.outside, 0.03) << "at " << s.at << ": paint outside the box";
        // Meshes go to the GPU once, and again only when they change (a dent).
        const auto& meshes = s.report["meshes"];
        EXPECT_GT(meshes["drawn"].get<int>(), 5);
        EXPECT_LE(meshes["uploads"].get<int>(), meshes["cached"].get<int>() + 20) << meshes.dump();
    }
    const auto& p0 = shots[0].report["car_position"];
    const auto& p1 = shots[1].report["car_position"];
    const double moved =
        std::hypot(p1[0].get<double>() - p0[0].get<double>(), p1[2].get<double>() - p0[2].get<double>());
    EXPECT_GT(moved, 3.0) << "the car did not drive";
    const auto& b0 = shots[0].report["car_screen_box"];
    const auto& b1 = shots[1].report["car_screen_box"];
    EXPECT_GT(std::abs(b1["x0"].get<double>() - b0["x0"].get<double>()) +
                  std::abs(b1["x1"].get<double>() - b0["x1"].get<double>()),
              20.0)
        << "the box did not move with the turn";
    // The view changed outside the car too: the course slid past.
    long changed = 0, total = 0;
    for (int y = 0; y < 720; y += 4)
        for (int x = 0; x < 1280; x += 4) {
            const unsigned char *a = shots[0].png.At(x, y), *b = shots[1].png.At(x, y);
            ++total;
            if (std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]) > 30) ++changed;
        }
    EXPECT_GT(double(changed) / total, 0.02);
}

// The window only draws what the game did: one script, headless and in the
// window (fixed frames), gives one game. Every field of the headless report
// but the timings (the machine's, not the game's) is the same in the window's
// report, which adds its own (frames, camera, car on screen) beside them.
TEST(DesktopWindow, HeadlessAndWindowedRunsOfOneScriptReportTheSameGame) {
    REQUIRE_XVFB();
    TempDir dir;
    {
        std::ofstream script(dir / "play.jsonl");
        script << "{\"at\": 0.5, \"input\": {\"gas\": 1, \"steer\": 0.2}}\n"
                  "{\"at\": 3, \"input\": {\"gas\": 1, \"steer\": -0.3}}\n"
                  "{\"at\": 4, \"click\": \"PauseGame\"}\n"
                  "{\"at\": 4.5, \"key\": \"Escape\"}\n"
                  "{\"at\": 5, \"input\": {\"brake\": 1}}\n";
    }
    const std::vector<std::string> play = {GameBinary(), "--mode", "CareerMode", "--level",         "0",
                                           "--car",      "0",      "--script",   dir / "play.jsonl"};
    auto headlessArgs = play;
    headlessArgs.insert(headlessArgs.end(), {"--headless", "--seconds", "6", "--report",
                                             dir / "headless.json", "--data-dir", dir / "headless"});
    auto windowArgs = play;
    windowArgs.insert(windowArgs.end(), {"--screenshot", dir / "window.png", "--at", "6", "--report",
                                         dir / "window.json", "--data-dir", dir / "window"});
    auto h = RunProcess(headlessArgs);
    ASSERT_EQ(h.status, 0) << h.err;
    auto w = UnderXvfb(windowArgs);
    ASSERT_EQ(w.status, 0) << w.err;
    const nlohmann::json headless = ReadJson(dir / "headless.json");
    const nlohmann::json window = ReadJson(dir / "window.json");
    ASSERT_TRUE(window.contains("frame_parts_ms")) << "not the window's report";
    ASSERT_EQ(headless["scene"], "Gameplay") << "nothing was played";
    ASSERT_TRUE(headless["car_panels"].is_object());
    for (const auto& [key, value] : headless.items()) {
        // The window watches the level files; a headless run only with --watch-levels.
        if (key == "wall_seconds" || key == "level_watch") continue;
        ASSERT_TRUE(window.contains(key)) << key;
        if (key == "engine_frame_ms") {
            EXPECT_EQ(window[key]["frames"], value["frames"]);
            continue;
        }
        EXPECT_EQ(window[key], value) << key;
    }
}

// In the open world, on foot: the mission point's banner stands where its
// projected rect says, in its colour, and the minimap shows its markers; in the
// car the full map shows every mission point.
TEST(DesktopWindow, BannersStandInTheViewAndTheMapsShowThePoints) {
    REQUIRE_XVFB();
    TempDir dir;
    struct Run {
        const char* script;
        const char* at;
        nlohmann::json report;
        Png png;
    } runs[] = {// Turned towards the demolition point and a few steps on.
                {"{\"at\": 1.0, \"input\": {\"steer\": 1}}\n{\"at\": 1.33, \"input\": {\"steer\": 0}}\n"
                 "{\"at\": 1.6, \"input\": {\"gas\": 1}}\n{\"at\": 4.2, \"input\": {\"gas\": 0}}\n",
                 "5",
                 {},
                 {}},
                // Into the car beside the start, then the full map.
                {"{\"at\": 0.5, \"input\": {\"gas\": 1}}\n{\"at\": 1.5, \"input\": {\"gas\": 0}}\n"
                 "{\"at\": 1.6, \"click\": \"DriveCar\"}\n{\"at\": 3.0, \"click\": \"MiniMap\"}\n",
                 "4",
                 {},
                 {}}};
    for (size_t i = 0; i < std::size(runs); ++i) {
        Run& run = runs[i];
        const std::string n = std::to_string(i);
        {
            std::ofstream script(dir / ("run" + n + ".jsonl"));
            script << run.script;
        }
        auto r = UnderXvfb({GameBinary(), "--mode", "OpenWorldMode", "--level", "0", "--car", "0", "--script",
                            dir / ("run" + n + ".jsonl"), "--screenshot", dir / ("run" + n + ".png"), "--at",
                            run.at, "--report", dir / ("run" + n + ".json"), "--data-dir",
                            AdFreeDataDir(dir / ("data" + n))});
        ASSERT_EQ(r.status, 0) << r.err;
        run.report = ReadJson(dir / ("run" + n + ".json"));
        ASSERT_TRUE(run.png.Load(dir / ("run" + n + ".png")));
    }
    auto markers = [](const nlohmann::json& report, const std::string& map) {
        for (const auto& m : report["map_markers"])
            if (m["name"] == map) return m["count"].get<int>();
        return -1;
    };

    const nlohmann::json* banner = nullptr;
    for (const auto& w : runs[0].report["world_canvases"])
        if (w["path"].get<std::string>().ends_with("MissionPointDemolish/BannerAnchor/Banner")) banner = &w;
    ASSERT_NE(banner, nullptr) << runs[0].report["world_canvases"].dump();
    const auto& rect = (*banner)["rect"];
    const double x = rect[0].get<double>(), y = rect[1].get<double>(), w = rect[2].get<double>(),
                 h = rect[3].get<double>();
    EXPECT_GT(w, 60) << "a banner that reads";
    EXPECT_NEAR(w / h, 520.0 / 170.0, 0.5) << "it faces the way the player looks";
    EXPECT_TRUE(x > 0 && y > 0 && x + w < 1280 && y + h < 720) << rect.dump();
    // Inside its middle band (past the emblem and the name) the banner's red.
    const nlohmann::json band{{"x0", static_cast<int>(x + w * 0.3)},
                              {"x1", static_cast<int>(x + w * 0.95)},
                              {"y0", static_cast<int>(y + h * 0.1)},
                              {"y1", static_cast<int>(y + h * 0.25)}};
    EXPECT_GT(PaintCoverage(runs[0].png, band, nlohmann::json{0.92, 0.26, 0.2}).inside, 0.6);
    EXPECT_GE(markers(runs[0].report, "MiniMap"), 2) << "the point and the player at least";

    EXPECT_EQ(markers(runs[1].report, "MiniMap"), -1) << "the full map stands in for it";
    EXPECT_GE(markers(runs[1].report, "FullMap"), 7) << "six mission points and the car";

    // Each map shows its camera's top-down square: roads (grey) across the ground (green).
    struct Shown {
        size_t run;
        const char* map;
    } shown[] = {{0, "MiniMap"}, {1, "FullMap"}};
    for (const Shown& m : shown) {
        const nlohmann::json* entry = nullptr;
        for (const auto& e : runs[m.run].report["map_markers"])
            if (e["name"] == m.map) entry = &e;
        ASSERT_NE(entry, nullptr) << m.map;
        const auto& r = (*entry)["rect"];
        const nlohmann::json box{{"x0", r[0].get<int>()},
                                 {"x1", r[0].get<int>() + r[2].get<int>()},
                                 {"y0", r[1].get<int>()},
                                 {"y1", r[1].get<int>() + r[3].get<int>()}};
        const double road = PaintCoverage(runs[m.run].png, box, nlohmann::json{0.22, 0.22, 0.24}).inside;
        const double ground = PaintCoverage(runs[m.run].png, box, nlohmann::json{0.29, 0.33, 0.27}).inside;
        EXPECT_GT(road, 0.03) << m.map << ": no road on the map";
        EXPECT_GT(ground, 0.2) << m.map << ": no ground on the map";
    }
}

// The splash draws its widgets scaled to the window: the loading bar's
// orange is on screen where the canvas puts it, at a second window size too.
TEST(DesktopWindow, SplashWidgetsScaleToTheWindow) {
    REQUIRE_XVFB();
    TempDir dir;
    struct Size {
        int w, h;
    };
    for (Size size : {Size{1280, 720}, Size{1024, 640}}) {
        const std::string png = dir / "splash.png";
        auto r =
            UnderXvfb({GameBinary(), "--screenshot", png, "--at", "1.5", "--width", std::to_string(size.w),
                       "--height", std::to_string(size.h), "--data-dir", AdFreeDataDir(dir / "data")});
        ASSERT_EQ(r.status, 0) << r.err;
        Png img;
        ASSERT_TRUE(img.Load(png));
        ASSERT_EQ(img.width, size.w);
        ASSERT_EQ(img.height, size.h);
        // The bar's left end sits at canvas (470, 838): scaled to fit, centred.
        const float scale = std::min(size.w / 1920.0f, size.h / 1080.0f);
        const float offX = (size.w - 1920 * scale) / 2, offY = (size.h - 1080 * scale) / 2;
        const unsigned char* p =
            img.At(static_cast<int>(offX + 470 * scale), static_cast<int>(offY + 838 * scale));
        EXPECT_GT(p[0], 200) << size.w << "x" << size.h;
        EXPECT_LT(p[2], 80) << size.w << "x" << size.h;
    }
}

// The mouse works the on-screen widgets: held on the gas pedal it drives
// the car, and a click on the pause button reaches its listener.
TEST(DesktopWindow, TheMouseDrivesWithThePedalAndPausesWithTheButton) {
    REQUIRE_XVFB();
    if (!std::filesystem::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    TempDir dir;
    // Where the widgets are, from a first run's report.
    const std::string first = dir / "first.json";
    auto r = UnderXvfb({GameBinary(), "--mode", "CareerMode", "--level", "0", "--screenshot", dir / "a.png",
                        "--at", "5", "--report", first, "--data-dir", AdFreeDataDir(dir / "data")});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json before = ReadJson(first);
    EXPECT_EQ(before["time_scale"], 1.0);
    auto centre = [&](const char* list, const char* name) {
        for (auto& w : before[list])
            if (w["name"] == name) {
                const auto& rc = w["rect"];
                return std::to_string(static_cast<int>(rc[0].get<double>() + rc[2].get<double>() / 2)) + " " +
                       std::to_string(static_cast<int>(rc[1].get<double>() + rc[3].get<double>() / 2));
            }
        return std::string();
    };
    const std::string pause = centre("buttons", "PauseGame"), gas = centre("pointer_targets", "Gas");
    ASSERT_FALSE(pause.empty()) << "no PauseGame button on screen";
    ASSERT_FALSE(gas.empty()) << "no gas pedal on screen";
    const std::string report = dir / "clicked.json";
    const std::string line =
        "\"" + GameBinary() + "\" --mode CareerMode --level 0 --seconds 12 --report " + report +
        " --data-dir " + dir / "data" + " --record " + dir / "window.rec" +
        " & game=$!; timeout 30 xdotool search --sync --name 'Dentworks - Gameplay' >/dev/null; sleep 5; "
        "xdotool mousemove " +
        gas + " mousedown 1; sleep 3; xdotool mouseup 1; sleep 0.5; xdotool mousemove " + pause +
        " click 1; wait $game";
    r = UnderXvfb({"/bin/sh", "-c", line});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json after = ReadJson(report);
    EXPECT_EQ(after["time_scale"], 0.0);
    EXPECT_GT(after["car_position"][2].get<double>(), 5) << "the held pedal did not drive the car";

    // The window's recording (its uneven frames, the pointer on the pedal, the
    // click) plays headless to the same end.
    const std::string replayed = dir / "replayed.json";
    r = RunProcess({GameBinary(), "--replay", dir / "window.rec", "--report", replayed});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json again = ReadJson(replayed);
    EXPECT_EQ(again["outcome"], after["outcome"]);
    EXPECT_EQ(again["car_position"], after["car_position"]);
    EXPECT_EQ(again["state_hash"], after["state_hash"]);
    EXPECT_EQ(again["game_seconds"], after["game_seconds"]) << "paused at the same moment";
}

// Keys held on the window drive the car through the pedals: Up is the gas,
// Right (pressed later, so the car is still on the course) steers.
TEST(DesktopWindow, HeldKeysDriveTheCar) {
    REQUIRE_XVFB();
    if (!std::filesystem::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    TempDir dir;
    const std::string report = dir / "keys.json";
    const std::string line =
        "\"" + GameBinary() + "\" --mode CareerMode --level 0 --seconds 16 --report " + report +
        " --data-dir " + AdFreeDataDir(dir / "data") +
        // A game that dies before its window shows must not leave the search waiting for ever.
        " & game=$!; w=$(timeout 30 xdotool search --sync --name 'Dentworks - Gameplay' | head -n1); "
        "xdotool windowfocus --sync $w; sleep 5; xdotool keydown Up; sleep 3; "
        "xdotool keydown Right; sleep 2; xdotool key Escape; wait $game";
    auto r = UnderXvfb({"/bin/sh", "-c", line});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json result = ReadJson(report);
    const auto& inputs = result["car_inputs"];
    ASSERT_TRUE(inputs.is_object()) << result.dump();
    EXPECT_GT(inputs["gas"].get<double>(), 0.9);
    EXPECT_GT(inputs["steer"].get<double>(), 0.5);
    // The course starts at the origin and runs along +z.
    EXPECT_GT(result["car_position"][2].get<double>(), 10) << "the car did not drive off";
    EXPECT_EQ(result["time_scale"].get<double>(), 0) << "Escape pauses the game";
}

// Without a display the game says so in one line and plays headless.
TEST(DesktopWindow, NoDisplayFallsBackToTheHeadlessGame) {
    DataDir data;
    auto r = RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                         GameBinary(), "--seconds", "1", "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find("no window"), std::string::npos) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_FALSE(report.contains("frame_ms"));
    EXPECT_NEAR(report["real_seconds"].get<double>(), 1, 0.02);
    // A screenshot cannot be taken headless: a runtime failure, not a silent run.
    r = RunProcess({"/usr/bin/env", "-u", "DISPLAY", "-u", "WAYLAND_DISPLAY", "-u", "SDL_VIDEODRIVER",
                    GameBinary(), "--screenshot", data / "x.png", "--at", "1", "--data-dir", data.path()});
    EXPECT_EQ(r.status, 1) << r.err;
}

TEST(DesktopWindow, ScreenshotArgumentsAreChecked) {
    DataDir data;
    const std::vector<std::vector<std::string>> bad = {
        {"--screenshot", "x.png"},                                 // no time
        {"--at", "1"},                                             // no file
        {"--headless", "--screenshot", "x.png", "--at", "1"},      // no window to shoot
        {"--screenshot", "x.png", "--at", "5", "--seconds", "2"},  // over before the shot
        {"--screenshot", "x.png", "--at", "1", "--width", "10"},   // too small a window
        {"--screenshot", "x.png", "--at", "nan"},                  // a time that never comes
        {"--screenshot", "", "--at", "1"},                         // no file after all
    };
    for (auto args : bad) {
        args.insert(args.begin(), GameBinary());
        args.insert(args.end(), {"--data-dir", data.path()});
        auto r = RunProcess(args);
        EXPECT_EQ(r.status, 2) << args[1] << ": " << r.err;
        EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
    }
}

// A screenshot that cannot be written is a failure of the run: exit 1 with
// the reason, and the report lists no screenshot.
TEST(DesktopWindow, AScreenshotThatCannotBeWrittenFailsTheRun) {
    REQUIRE_XVFB();
    TempDir dir;
    const std::string report = dir / "report.json";
    auto r = UnderXvfb({GameBinary(), "--mode", "CareerMode", "--level", "0", "--screenshot",
                        dir / "no-such-folder/shot.png", "--at", "0.5", "--report", report, "--data-dir",
                        AdFreeDataDir(dir / "data")});
    EXPECT_EQ(r.status, 1) << r.err;
    EXPECT_NE(r.err.find("dentworks: cannot save the screenshot"), std::string::npos) << r.err;
    std::ifstream in(report);
    ASSERT_TRUE(in) << "the report is still written";
    auto written = nlohmann::json::parse(in);
    EXPECT_FALSE(written.contains("screenshot"));
    EXPECT_TRUE(written.contains("window"));
}

// The window shows the menu's banner at the bottom centre and a full-screen
// advert as a card over everything; a click on the card is the advert's, not
// the menu button under it, and after its 5 s the Skip button closes it.
TEST(DesktopWindow, TheAdvertCardCoversTheMenuAndTakesItsClicks) {
    REQUIRE_XVFB();
    if (!std::filesystem::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    TempDir dir;
    const std::string data = dir / "data";
    std::filesystem::create_directories(data);
    std::ofstream(data + "/settings.json")
        << R"({"ads": {"max": {"simulation": {"fillRate": 1}}, "admob": {"simulation": {"fillRate": 0}}}})";
    ASSERT_EQ(RunProcess({GameBinary(), "prefs", "set", "policy", "1", "--data-dir", data}).status, 0);

    // Pictures: the banner on the menu, then the card of the video the free coins ask for.
    {
        std::ofstream(dir / "free.jsonl") << "{\"at\": 7, \"click\": \"FreeGold\"}\n";
        const std::string banner = dir / "banner.png", card = dir / "card.png";
        ASSERT_EQ(UnderXvfb({GameBinary(), "--screenshot", banner, "--at", "6.5", "--data-dir", data}).status,
                  0);
        ASSERT_EQ(UnderXvfb({GameBinary(), "--screenshot", card, "--at", "9", "--script", dir / "free.jsonl",
                             "--data-dir", data})
                      .status,
                  0);
        Png b, c;
        ASSERT_TRUE(b.Load(banner) && c.Load(card));
        // The banner's light card at the bottom centre (canvas 596..1324 x 990..1080).
        const unsigned char* p = b.At(640, 700);
        EXPECT_GT(p[0], 200);
        EXPECT_GT(p[2], 200);
        // The advert card's frame over the middle of the window, the menu's turntable gone under it.
        p = c.At(640, 400);
        EXPECT_LT(std::abs(p[0] - 34) + std::abs(p[1] - 40) + std::abs(p[2] - 56), 30) << int(p[0]);
        p = c.At(640, 610);  // the PLAY button lies under the card's dark edge
        EXPECT_LT(p[0], 60);
    }

    // Clicks: on the card while it runs (where the menu's free-coins button is), then on Skip.
    const std::string report = dir / "clicks.json";
    const std::string line =
        "\"" + GameBinary() + "\" --seconds 15 --report " + report + " --data-dir " + data +
        " & game=$!; timeout 30 xdotool search --sync --name 'Dentworks - Menu' >/dev/null; sleep 1; "
        "xdotool mousemove 1183 37 click 1; sleep 2; xdotool click 1; sleep 4; xdotool mousemove 1120 640 "
        "click 1; "
        "wait $game";
    auto r = UnderXvfb({"/bin/sh", "-c", line});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json after = ReadJson(report);
    EXPECT_EQ(after["gold"], 10000) << "one video, paid once";
    EXPECT_EQ(after["ads"]["shown"]["primary"]["rewarded"], 1);
    EXPECT_EQ(after["ads"]["rewards_paid"], 1);
    EXPECT_NE(r.err.find("Rewarded ad clicked"), std::string::npos)
        << "the click under the card was the advert's";
    EXPECT_EQ(r.err.find("Rewarded_Max_Interstitial_Show"), std::string::npos);
}

// The paint screen draws its picker, and the car painted in the garage
// wears its colour and its pattern when it is driven.
TEST(DesktopWindow, ThePickerIsDrawnAndThePaintedCarWearsItsPatternInPlay) {
    REQUIRE_XVFB();
    TempDir dir;
    const std::string data = AdFreeDataDir(dir / "data");
    const std::string paint = "AAAAAD6amRk/AACAPwAAgD8=";  // (0.125, 0.6, 1, 1)
    for (std::vector<std::string> set : {std::vector<std::string>{"policy", "1"},
                                         {"player2", "1"},
                                         {"LastUsedCar", "2"},
                                         {"CarColor", paint},
                                         {"PaintedCar", "2"},
                                         {"DecalID", "2"}}) {
        std::vector<std::string> args{GameBinary(), "prefs", "set", set[0], set[1], "--data-dir", data};
        ASSERT_EQ(RunProcess(args).status, 0) << set[0];
    }
    {
        std::ofstream script(dir / "paint.jsonl");
        script << "{\"at\": 7, \"click\": \"ShowGarage\"}\n{\"at\": 7.3, \"click\": \"paintCar\"}\n";
    }
    const std::string shot = dir / "paint.png";
    auto r = UnderXvfb({GameBinary(), "--script", dir / "paint.jsonl", "--screenshot", shot, "--at", "8",
                        "--data-dir", data});
    ASSERT_EQ(r.status, 0) << r.err;
    Png img;
    ASSERT_TRUE(img.Load(shot));
    // The hue bar at canvas x 1825 runs from red at its top (y 320) through cyan halfway.
    const auto canvas = [&](float x, float y) {
        return img.At(static_cast<int>(x * 2 / 3), static_cast<int>(y * 2 / 3));
    };
    const unsigned char* red = canvas(1825, 335);
    const unsigned char* cyan = canvas(1825, 510);
    EXPECT_GT(red[0], 200);
    EXPECT_LT(red[2], 80);
    EXPECT_LT(cyan[0], 80);
    EXPECT_GT(cyan[2], 200);
    // The square is the stored blue at its top right corner and black at its bottom.
    const unsigned char* corner = canvas(1755, 325);
    EXPECT_GT(corner[2], 180);
    EXPECT_LT(corner[0], 100);
    const unsigned char* bottom = canvas(1500, 695);
    EXPECT_LT(bottom[0] + bottom[1] + bottom[2], 90);

    const std::string drive = dir / "drive.png", report = dir / "drive.json";
    r = UnderXvfb({GameBinary(), "--mode", "CareerMode", "--level", "0", "--car", "2", "--screenshot", drive,
                   "--at", "2", "--report", report, "--data-dir", data});
    ASSERT_EQ(r.status, 0) << r.err;
    const nlohmann::json rep = ReadJson(report);
    ASSERT_TRUE(rep["car_color"].is_array()) << rep.dump();
    EXPECT_NEAR(rep["car_color"][0].get<double>(), 0.125, 1e-3);
    EXPECT_NEAR(rep["car_color"][1].get<double>(), 0.6, 1e-3);
    EXPECT_NEAR(rep["car_color"][2].get<double>(), 1.0, 1e-3);
    ASSERT_TRUE(img.Load(drive));
    const auto& box = rep["car_screen_box"];
    long painted = 0, white = 0, total = 0;
    for (int y = box["y0"].get<int>(); y < box["y1"].get<int>(); ++y)
        for (int x = box["x0"].get<int>(); x < box["x1"].get<int>(); ++x) {
            const unsigned char* p = img.At(x, y);
            ++total;
            if (LooksLike(p, rep["car_color"])) ++painted;
            if (std::min({p[0], p[1], p[2]}) > 170) ++white;  // the checks, in the white decal colour
        }
    ASSERT_GT(total, 0);
    EXPECT_GT(double(painted) / total, 0.2) << "the stored colour";
    EXPECT_GT(double(white) / total, 0.03) << "the stored pattern";
}

// A designer edits the data directory's copy of the level being played: a
// moved block is in place within a second, a broken file shows where it is
// broken while the level drives on, and the fix reloads again.
TEST(DesktopWindow, AChangedLayoutRebuildsTheLevelWhileItRuns) {
    REQUIRE_XVFB();
    TempDir dir;
    const std::string data = AdFreeDataDir(dir / "data");
    std::filesystem::create_directories(data + "/layouts/career");
    std::string shipped;
    {
        std::ifstream in(std::string(DW_SOURCE_DIR) + "/content/layouts/career/Level1.json");
        shipped.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    auto edited = [&](const std::string& from, const std::string& to) {
        std::string text = shipped;
        const size_t at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    };
    // The second block moves further off the route; the finish gets a width the reader refuses.
    std::ofstream(dir / "moved.json") << edited(R"("at": [3.0, 140.0])", R"("at": [4.5, 140.0])");
    const std::string broken = edited(R"("at": [50.0, 306.6], "yaw": 30.0, "width": 12)",
                                      R"("at": [50.0, 306.6], "yaw": 30.0, "width": 100)");
    std::ofstream(dir / "broken.json") << broken;
    std::ofstream(dir / "fixed.json") << shipped;
    int brokenLine = 1;
    for (size_t i = 0; i < broken.find(R"("width": 100)"); ++i) brokenLine += broken[i] == '\n';

    // The edits start once the game watches, 2.5 s apart: the first and last
    // written in place, the broken one saved aside and moved over, as editors do.
    const std::string level = data + "/layouts/career/Level1.json";
    const std::string log = dir / "log.txt", written = dir / "written";
    std::ofstream(dir / "edit.sh") << "until grep -q 'watching the level layouts' " << log
                                   << "; do sleep 0.1; done\n"
                                   << "sleep 2.5; date +%s.%N >> " << written << "; cp " << dir / "moved.json"
                                   << " " << level << "\n"
                                   << "sleep 2.5; date +%s.%N >> " << written << "; cp "
                                   << dir / "broken.json"
                                   << " " << level << ".new; mv " << level << ".new " << level << "\n"
                                   << "sleep 2.5; date +%s.%N >> " << written << "; cp " << dir / "fixed.json"
                                   << " " << level << "\n";
    const std::string report = dir / "report.json";
    auto r = UnderXvfb(
        {"/bin/sh", "-c",
         GameBinary() + " --mode CareerMode --level 0 --car 0 --autodrive --seconds 20 --report " + report +
             " --data-dir " + data + " > " + log + " 2>&1 & sh " + dir / "edit.sh" + "; wait"});
    std::ifstream logFile(log);
    const std::string logText((std::istreambuf_iterator<char>(logFile)), std::istreambuf_iterator<char>());
    ASSERT_EQ(r.status, 0) << r.err << logText;
    const auto watch = ReadJson(report)["level_watch"];
    std::vector<double> writes;
    std::ifstream times(written);
    for (double t; times >> t;) writes.push_back(t);
    ASSERT_EQ(writes.size(), 3u);
    const auto& history = watch["history"];
    ASSERT_EQ(history.size(), 3u) << watch.dump(1) << logText;
    auto hasBlock = [](const nlohmann::json& change, double x, double z) {
        for (const auto& b : change["blocks"])
            if (std::abs(b[0].get<double>() - x) < 0.01 && std::abs(b[2].get<double>() - z) < 0.01)
                return true;
        return false;
    };
    // The fix is rebuilt, not kept for a next start: the level was still being played.
    const char* results[] = {"rebuilt", "error", "rebuilt"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(history[i]["result"], results[i]) << history[i].dump();
        EXPECT_EQ(history[i]["file"], level);
        // Each change lands at the next frame after its write (well under a
        // second on a quiet machine); on a loaded one, at least before the next.
        const double at = history[i]["applied_at"].get<double>();
        EXPECT_GT(at, writes[i]) << "change " << i;
        if (i + 1 < writes.size()) {
            EXPECT_LT(at, writes[i + 1]) << "change " << i << " landed after the next";
        }
    }
    EXPECT_TRUE(hasBlock(history[0], 4.5, 140)) << history[0]["blocks"].dump();
    EXPECT_FALSE(hasBlock(history[0], 3, 140)) << history[0]["blocks"].dump();
    EXPECT_TRUE(hasBlock(history[2], 3, 140)) << history[2]["blocks"].dump();
    EXPECT_TRUE(history[0]["car_kept"].get<bool>()) << "the block moved nowhere near the car";

    // The error names file, line, field and reason, on screen too.
    const auto& error = history[1]["error"];
    EXPECT_EQ(error["file"], level);
    EXPECT_EQ(error["line"], brokenLine);
    EXPECT_EQ(error["field"], "pieces[2].width");
    EXPECT_EQ(error["reason"], "must be from 3 to 60, not 100");
    const std::string shown = history[1]["shown"].get<std::string>();
    EXPECT_NE(shown.find(level + ", line " + std::to_string(brokenLine) +
                         ", pieces[2].width: must be from 3 to 60"),
              std::string::npos)
        << shown;
    // The level drove on meanwhile, and the banner went with the fix.
    const double z1 = history[1]["car_position"][2].get<double>(),
                 z2 = history[2]["car_position"][2].get<double>();
    // (A loaded machine draws few frames in those 2.5 s, so any progress counts.)
    EXPECT_GT(z2 - z1, 0.1) << "the car did not drive on while the file was broken";
    EXPECT_TRUE(watch["shown_error"].is_null());
    EXPECT_EQ(watch["reloads"], 2);
    EXPECT_EQ(watch["errors"], 1);
}

namespace {
// F11 and Alt+Return switch fullscreen at the display's size and back, and
// neither reaches the game (Alt+Return is no Return for the menus).
TEST(DesktopWindow, FullscreenKeysSwitchTheWindowAndBack) {
    REQUIRE_XVFB();
    if (!std::filesystem::exists("/usr/bin/xdotool")) GTEST_SKIP() << "xdotool is not installed";
    struct Case {
        const char* keys;
        bool fullscreen;
        int width;
    };
    const Case cases[] = {
        {"F11", true, 1280},
        {"alt+Return", true, 1280},
        {"F11 alt+KP_Enter", false, 640},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        TempDir dir;
        const std::string report = dir / "r.json";
        const std::string line =
            "\"" + GameBinary() + "\" --seconds 6 --width 640 --height 360 --report " + report +
            " --data-dir " + AdFreeDataDir(dir / "data") +
            " & game=$!; w=$(timeout 30 xdotool search --sync --name 'Dentworks' | head -n1); "
            "xdotool windowfocus --sync $w; sleep 1; for k in " +
            std::string(c.keys) + "; do xdotool key $k; sleep 1; done; wait $game";
        auto r = UnderXvfb({"/bin/sh", "-c", line});
        ASSERT_EQ(r.status, 0) << r.err;
        const nlohmann::json result = ReadJson(report);
        EXPECT_EQ(result["window"]["fullscreen"], c.fullscreen) << result["window"].dump();
        EXPECT_EQ(result["window"]["width"], c.width) << result["window"].dump();
    }
}
}  // namespace

// Starting the game in the proving ground and driving it from a script file.
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>

#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
TEST(ProvingGround, SceneOptionStartsThereAndAScriptDrivesTheCar) {
    // Both the script and the game's data live in this directory, so the run depends on nothing
    // stored elsewhere.
    DataDir data;
    {
        // The inner block closes the stream before the game starts, so the child process reads a
        // complete script and not a partly buffered one.
        std::ofstream script(data / "drive.jsonl");
        script << R"({"at": 0.5, "input": {"gas": 1}})" << '\n'
               << R"({"at": 5, "input": {"gas": 1, "steer": 0.7, "handbrake": 1}})" << '\n'
               << R"({"at": 7, "input": {"brake": 1}})" << '\n';
    }
    // The last input falls at 7 seconds, which leaves two seconds of braking before the run ends
    // at 9.
    auto r = RunProcess({GameBinary(), "--headless", "--scene", "ProvingGround", "--seconds", "9", "--script",
                         data / "drive.jsonl", "--report", "-", "--data-dir", data.path()});
    ASSERT_EQ(r.status, 0) << r.err;
    auto report = nlohmann::json::parse(r.out);
    EXPECT_EQ(report["scene"], "ProvingGround");
    ASSERT_EQ(report["scenes"].size(), 1u);
    EXPECT_EQ(report["scenes"][0]["name"], "ProvingGround");
    EXPECT_EQ(r.err.find("[warning]"), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("[error]"), std::string::npos) << r.err;
    // The second script line names no brake, so the log is expected to print it as 0.
    EXPECT_NE(r.err.find("script: input gas 1 brake 0 steer 0.7 handbrake 1"), std::string::npos) << r.err;
    // It drove off the start line and turned away from the straight.
    const auto& p = report["car_position"];
    ASSERT_TRUE(p.is_array()) << report.dump();
    EXPECT_GT(std::hypot(p[0].get<double>(), p[2].get<double>()), 20) << p.dump();
    // Distance alone would also pass for a car going straight along z, so x is checked by itself.
    EXPECT_GT(std::abs(p[0].get<double>()), 2) << "the steering did nothing: " << p.dump();
}

TEST(ProvingGround, UnknownSceneExitsTwoWithOneLine) {
    DataDir data;
    auto r = RunProcess({GameBinary(), "--headless", "--scene", "Nowhere", "--data-dir", data.path()});
    EXPECT_EQ(r.status, 2);
    EXPECT_NE(r.err.find("Nowhere"), std::string::npos) << r.err;
    // Exactly one newline means the bad name gives a single message with nothing before or after
    // it.
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << r.err;
}
}  // namespace

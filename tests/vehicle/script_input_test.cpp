// The script's input line drives the car through the on-screen pedals.
#include <cmath>
#include <string>
#include <vector>

#include "app/Script.h"
#include "content/Content.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/Time.h"
#include "platform/vehicle/PedalButton.h"
#include "platform/vehicle/VehicleCamera.h"
#include "platform/vehicle/VehicleController.h"
#include "tests/support/TestContext.h"

namespace {
// A good line must fill the named inputs and leave the others at 0. Each bad line must fail with
// both its reason and its line number.
TEST(ScriptInput, ParsesHeldValuesAndRejectsBadOnes) {
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(R"({"at": 3, "input": {"gas": 1, "steer": -0.4, "boost": 0.5}})", lines, error))
        << error;
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].kind, ScriptLine::Kind::Input);
    EXPECT_EQ(lines[0].gas, 1);
    EXPECT_FLOAT_EQ(lines[0].steer, -0.4f);
    EXPECT_FLOAT_EQ(lines[0].boost, 0.5f);
    EXPECT_EQ(lines[0].brake, 0);
    EXPECT_EQ(lines[0].handbrake, 0);

    struct Case {
        const char* line;
        const char* reason;
    };
    // Steer is the one input here with a negative range, so -0.4 passes above while a brake of
    // -0.5 fails. An unknown key is an error too, so a misspelt input can't be skipped unnoticed.
    const Case bad[] = {
        {R"({"at": 1, "input": 1})", "\"input\" needs an object"},
        {R"({"at": 1, "input": {"throttle": 1}})", "unknown input \"throttle\""},
        {R"({"at": 1, "input": {"gas": 2}})", "\"gas\" must be a number from 0 to 1"},
        {R"({"at": 1, "input": {"brake": -0.5}})", "\"brake\" must be a number from 0 to 1"},
        {R"({"at": 1, "input": {"steer": -1.5}})", "\"steer\" must be a number from -1 to 1"},
        {R"({"at": 1, "input": {"handbrake": "on"}})", "\"handbrake\" must be a number"},
    };
    for (const Case& c : bad) {
        std::vector<ScriptLine> l;
        std::string e;
        EXPECT_FALSE(ParseScript(c.line, l, e)) << c.line;
        // Only a fragment is matched, so the wording around the reason may change freely.
        EXPECT_NE(e.find(c.reason), std::string::npos) << "got: " << e;
        EXPECT_NE(e.find("line 1"), std::string::npos) << e;
    }
}

class ScriptDriving : public EngineTest {
protected:
    // Plays the script in the proving ground for `seconds` of real time.
    void Play(ScriptPlayer& player, double until) {
        // The argument is a point on the clock, not a length of time: Play to 5.5 and then to 8.5
        // runs three more seconds. The small margin stops rounding from adding a frame when the
        // clock lands a hair short of the target.
        while (Time::realtimeAsDouble + 1e-9 < until) {
            // The player goes first, so an input that is due now is in place when the frame runs.
            player.BeforeFrame(Time::realtimeAsDouble);
            ctx.Frames(1);
        }
    }
    VehicleController* Car() { return FindObjectOfType<VehicleController>(); }
    // Null means either no such object or one without the component, so tests assert the pointer
    // before they read through it.
    PedalButton* Pedal(const char* name) {
        auto* go = GameObject::Find(name);
        return go ? go->GetComponent<PedalButton>() : nullptr;
    }
};

TEST_F(ScriptDriving, InputLinesHoldThePedalsUntilTheNextLine) {
    RegisterContent();
    ASSERT_TRUE(SceneManager::LoadSceneAsync("ProvingGround"));
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(R"({"at": 0, "input": {"gas": 1}}
{"at": 6, "input": {"gas": 0.5, "steer": -0.5}}
{"at": 9, "input": {"brake": 1}})",
                            lines, error))
        << error;
    // The lines are moved into the player, so the vector must not be read after this.
    ScriptPlayer player(std::move(lines));

    // Stopping half a second before the line at 6 shows that the first line is still held long
    // after it was given.
    Play(player, 5.5);
    auto* car = Car();
    ASSERT_NE(car, nullptr);
    ASSERT_TRUE(Pedal("Gas"));
    EXPECT_TRUE(Pedal("Gas")->pressing);
    EXPECT_FLOAT_EQ(Pedal("Gas")->input, 1);
    EXPECT_FALSE(Pedal("Left")->pressing);
    EXPECT_GT(car->speed, 40);
    // The scene's chase camera follows this car.
    auto* cam = FindObjectOfType<VehicleCamera>();
    ASSERT_NE(cam, nullptr);
    EXPECT_EQ(cam->playerCar.get(), car);
    // The heading is read before any steering, as the base for the turn measured after the second
    // line.
    const float heading = car->transform()->eulerAngles().y;

    Play(player, 8.5);
    EXPECT_NEAR(Pedal("Gas")->input, 0.5f, 1e-4);
    EXPECT_TRUE(Pedal("Left")->pressing);
    // The sign of steer picks the button and its size becomes the input: -0.5 presses Left with
    // 0.5 and leaves Right alone.
    EXPECT_NEAR(Pedal("Left")->input, 0.5f, 1e-4);
    EXPECT_FALSE(Pedal("Right")->pressing);
    // Turned left.
    EXPECT_LT(Mathf::DeltaAngle(heading, car->transform()->eulerAngles().y), -20);

    const float before = car->speed;
    // Braking starts at 9, so the car has 1.5 seconds to lose more than 15 km/h. The brake line
    // names neither gas nor steer, and both pedals must let go.
    Play(player, 10.5);
    EXPECT_FALSE(Pedal("Gas")->pressing);
    EXPECT_FALSE(Pedal("Left")->pressing);
    EXPECT_TRUE(Pedal("Brake")->pressing);
    EXPECT_LT(car->speed, before - 15);
    EXPECT_FALSE(ctx.log().Contains("no active pedal"));
}

TEST_F(ScriptDriving, MissingPedalsAreOneWarning) {
    // With Gas as the sole pedal, the warning has to list the other five, and Gas must still work.
    ctx.Create("Gas")->AddComponent<PedalButton>();
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(R"({"at": 0, "input": {"gas": 1}})", lines, error)) << error;
    ScriptPlayer player(std::move(lines));
    Play(player, 1);
    EXPECT_EQ(ctx.log().Count("no active pedal buttons named Brake, Left, Right, Handbrake, Nos"), 1);
    // Counting the shorter text as well rules out a second warning with a different list of names.
    // One second covers many frames, so a warning repeated per frame would show up here.
    EXPECT_EQ(ctx.log().Count("no active pedal"), 1);
    EXPECT_TRUE(Pedal("Gas")->pressing);
}
// Pedals a level builds a few frames after its scene is in, or keeps hidden
// for a while (its intro), are pressed once there and are worth no warning.
TEST_F(ScriptDriving, PedalsThatComeALittleLaterAreNoWarning) {
    const char* kNames[] = {"Gas", "Brake", "Left", "Right", "Handbrake", "Nos"};
    struct Case {
        const char* what;
        bool hidden;  // built at once but hidden for the first two seconds
    };
    for (const Case c : {Case{"built after ten frames", false}, Case{"hidden for two seconds", true}}) {
        SCOPED_TRACE(c.what);
        // The log is shared by both cases, so it is emptied to keep messages from the first out of
        // the second.
        ctx.log().Clear();
        std::vector<ScriptLine> lines;
        std::string error;
        ASSERT_TRUE(ParseScript(R"({"at": 0, "input": {"gas": 1}})", lines, error)) << error;
        ScriptPlayer player(std::move(lines));
        auto* controls = ctx.Create("Controls");
        auto build = [&] {
            for (const char* name : kNames)
                ctx.Create(name, controls->transform())->AddComponent<PedalButton>();
        };
        if (c.hidden) {
            // The parent is hidden before its children are made, so the pedals are not active even
            // for one frame.
            controls->SetActive(false);
            build();
        }
        // The clock does not restart between cases, so the waits below are counted from this
        // reading.
        const double start = Time::realtimeAsDouble;
        Play(player, start + 10.0 / 60.0);
        if (!c.hidden) build();
        Play(player, start + 2);
        // This shows the hidden pedals. In the other case the parent is active already and nothing
        // changes.
        controls->SetActive(true);
        Play(player, start + 3);
        EXPECT_TRUE(Pedal("Gas")->pressing);
        EXPECT_FALSE(ctx.log().Contains("no active pedal"));
        // The pedals are looked up by name, so this set must be gone before the next case builds
        // its own.
        Object::DestroyImmediate(controls);
    }
}
}  // namespace

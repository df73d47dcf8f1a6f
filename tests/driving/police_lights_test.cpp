// The police light bar's blink pattern over time, the siren icon's colours
// and the radar icon's sprite switch.
#include <string>
#include <vector>

#include "driving/PoliceLights.h"
#include "driving/SirenImage.h"
#include "driving/SpeedCamRadar.h"
#include "platform/Assets.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "tests/support/TestContext.h"

namespace {
// Frame length in seconds. The sample times in kPattern lie 0.05 s from the nearest switch, so
// five frames of slack separate a check from a change.
constexpr float kStep = 0.01f;

class PoliceLightBar : public EngineTest {
public:
    // Expected state of both lights, t seconds after the start time handed to ExpectRows.
    struct Row {
        double t;
        bool light1, light2;
    };

protected:
    PoliceLights* bar = nullptr;
    GameObject* red = nullptr;
    GameObject* blue = nullptr;

    // The car stays inactive until its lights and IsGameplay are set, so the component finds them
    // in place when it is activated. With withSecondLight false, blue and bar->light2 stay unset.
    void Build(bool withSecondLight, bool gameplay = false) {
        auto* car = ctx.Create("PoliceCar");
        car->SetActive(false);
        red = ctx.Create("light1", car->transform());
        bar = car->AddComponent<PoliceLights>();
        bar->IsGameplay = gameplay;
        bar->light1 = red;
        if (withSecondLight) {
            blue = ctx.Create("light2", car->transform());
            bar->light2 = blue;
        }
        car->SetActive(true);
    }
    // Runs until `t` seconds after `start` (game time).
    void RunTo(double start, double t) {
        while (Time::timeAsDouble < start + t - 1e-6) ctx.Frames(1, kStep);
    }
    // Rows must be in ascending t, because RunTo can only move the clock forward. Pass checkSecond
    // as false when the bar was built without a second light, since blue is then null.
    void ExpectRows(double start, const std::vector<Row>& rows, bool checkSecond = true) {
        for (const Row& r : rows) {
            // RunTo allows 1e-6 s of rounding. Without it, a clock a hair short of 0.35 would run
            // one more frame.
            RunTo(start, r.t);
            EXPECT_EQ(red->activeSelf(), r.light1) << "light1 at " << r.t;
            if (checkSecond) {
                EXPECT_EQ(blue->activeSelf(), r.light2) << "light2 at " << r.t;
            }
        }
    }
};

// light1 on 0.3-0.4 s, light2 0.4-0.5 and 0.6-0.7 s, every 0.6 s.
const std::vector<PoliceLightBar::Row> kPattern = {
    {0.05, false, false}, {0.15, false, false}, {0.25, false, false}, {0.35, true, false},
    {0.45, false, true},  {0.55, false, false}, {0.65, false, true},  {0.75, false, false},
    {0.85, false, false}, {0.95, true, false},  {1.05, false, true},  {1.15, false, false},
    {1.25, false, true},  {1.35, false, false}, {1.55, true, false},  {1.65, false, true},
};

TEST_F(PoliceLightBar, FollowsItsPatternFromTheMomentItIsSwitchedOnInPlay) {
    const double start = Time::timeAsDouble;
    // Nothing here calls sirenOn: activating the car with IsGameplay set has to begin the pattern.
    Build(true, /*gameplay=*/true);
    ExpectRows(start, kPattern);
}

TEST_F(PoliceLightBar, ASecondSirenOnRestartsTheOneRoutine) {
    Build(true);
    bar->sirenOn();
    RunTo(Time::timeAsDouble, 0.05);
    // Expected times count from the second call. A surviving first routine would run 0.05 s ahead
    // of these rows.
    const double restart = Time::timeAsDouble;
    bar->sirenOn();
    // Two routines 0.05 s apart would put light2 out at 0.5 s of the first.
    ExpectRows(restart, kPattern);
}

TEST_F(PoliceLightBar, SirenOffMidFlashLeavesBothOffForGood) {
    Build(true);
    const double start = Time::timeAsDouble;
    bar->sirenOn();
    // 0.35 s is the middle of light1's first flash, so sirenOff has a lit lamp to put out.
    RunTo(start, 0.35);
    ASSERT_TRUE(red->activeSelf());
    bar->sirenOff();
    // 0.36 is one frame later; 0.45 and 0.65 fall in light2's flashes, 0.95 in light1's next one.
    // A routine still running would show at these times.
    for (double t : {0.36, 0.45, 0.65, 0.95, 1.5}) {
        RunTo(start, t);
        EXPECT_FALSE(red->activeSelf()) << t;
        EXPECT_FALSE(blue->activeSelf()) << t;
    }
}

TEST_F(PoliceLightBar, WithoutTheSecondLightTheFirstKeepsTheRhythm) {
    Build(false);
    const double start = Time::timeAsDouble;
    bar->sirenOn();
    // light1 must still flash at 0.35, 0.95 and 1.55 s, so the steps of the absent light keep
    // their share of the 0.6 s cycle.
    ExpectRows(start, kPattern, /*checkSecond=*/false);
}

TEST_F(PoliceLightBar, DisablingStopsTheRoutineAndKeepsTheLightsAsTheyAre) {
    Build(true);
    const double start = Time::timeAsDouble;
    bar->sirenOn();
    RunTo(start, 0.35);
    // Unlike sirenOff, disabling does not reset the lamps: light1, lit at 0.35 s, has to stay lit.
    bar->enabled = false;
    RunTo(start, 1.5);
    EXPECT_TRUE(red->activeSelf());
    EXPECT_FALSE(blue->activeSelf());
}

TEST_F(PoliceLightBar, SceneEventsReachTheSirenByName) {
    Build(true);
    // The handler is found by its string, so renaming sirenOn or sirenOff breaks such events
    // without a compile error.
    EXPECT_TRUE(bar->gameObject()->SendMessage("sirenOn"));
    const double start = Time::timeAsDouble;
    RunTo(start, 0.35);
    EXPECT_TRUE(red->activeSelf());
    EXPECT_TRUE(bar->gameObject()->SendMessage("sirenOff"));
    EXPECT_FALSE(red->activeSelf());
}

TEST_F(EngineTest, TheSirenIconLogsAndSwapsItsTwoColoursEveryHalfSecond) {
    auto* icon = ctx.Create("Siren");
    auto* img = icon->AddComponent<Image>();
    auto* siren = icon->AddComponent<SirenImage>();
    siren->sirenImage = img;
    // Channels are given here as 0-255 and compared on the image as 0-1, so 255 must arrive as 1.
    siren->red = {255, 0, 0, 255};
    siren->blue = {0, 0, 255, 255};
    const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
    // One frame lets the component start before the clock is read.
    ctx.Frames(1, kStep);
    const double start = Time::timeAsDouble;
    struct Row {
        double t;
        Color color;
        int logged;
    };
    // Samples sit in the middle of each half second. The log count grows with red and not with
    // blue, giving one entry per full second: 1 at 0.25 and 0.75 s, 2 at 1.25 s.
    for (const Row& r :
         std::vector<Row>{{0.25, red, 1}, {0.75, blue, 1}, {1.25, red, 2}, {1.75, blue, 2}, {2.25, red, 3}}) {
        while (Time::timeAsDouble < start + r.t) ctx.Frames(1, kStep);
        EXPECT_EQ(img->color, r.color) << r.t;
        EXPECT_EQ(ctx.log().Count("Changingcolor"), r.logged) << r.t;
    }
}

TEST_F(EngineTest, TheRadarIconShowsTheSpriteItIsAskedForAndRefusesOthers) {
    auto* hud = ctx.Create("Radar");
    auto* img = hud->AddComponent<Image>();
    auto* radar = hud->AddComponent<SpeedCamRadar>();
    radar->sprite = img;
    radar->sprites = {Sprite::Named("radar_idle"), Sprite::Named("radar_flash")};
    EXPECT_EQ(SpeedCamRadar::instance.get(), radar);
    radar->changeSprite(1);
    EXPECT_EQ(img->sprite, Sprite::Named("radar_flash"));
    // With two sprites the valid indices are 0 and 1, so these are one past the end and one below
    // the start. Each refusal keeps the current sprite and logs one message, hence the count of 2.
    for (int bad : {2, -1}) {
        radar->changeSprite(bad);
        EXPECT_EQ(img->sprite, Sprite::Named("radar_flash")) << bad;
    }
    EXPECT_EQ(ctx.log().Count("SpeedCamRadar.sprites"), 2);
    auto* later = ctx.Create("Radar2")->AddComponent<SpeedCamRadar>();
    // The newest radar replaces the earlier one as the shared instance.
    EXPECT_EQ(SpeedCamRadar::instance.get(), later);
}
}  // namespace

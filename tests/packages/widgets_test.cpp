// The reward calendar, the colour picker and the UI particle emitter.
#include <vector>

#include "platform/GameObject.h"
#include "platform/Input.h"
#include "platform/UI.h"
#include "platform/store/KeyValueStore.h"
#include "platform/widgets/ColorPicker.h"
#include "platform/widgets/RewardCalendar.h"
#include "platform/widgets/UIParticleEmitter.h"
#include "tests/support/TestContext.h"

namespace {
// Seconds in a day, the unit in which the tests move their clock.
constexpr long long kDay = 86400;
// Some noon, UTC.
constexpr long long kNoon = 19800 * kDay + 12 * 3600;

class CalendarTest : public EngineTest {
protected:
    // The calendars read this through nowSeconds, so changing it moves their time without a frame
    // being run.
    long long now = kNoon;
    std::vector<int> claims;

    // Each call adds another calendar on an object of its own, while all of them share the clock
    // and the claims list. A second call therefore stands for a restart: what it knows must come
    // from stored state.
    RewardCalendar* MakeCalendar() {
        auto* cal = ctx.Create("DailyRewards")->AddComponent<RewardCalendar>();
        cal->nowSeconds = [this] { return now; };
        cal->onDailyClaim.AddListener([this](int day) { claims.push_back(day); });
        return cal;
    }
};

TEST_F(CalendarTest, ClaimsOnceADayAndAdvancesOneDayPerDayRoundTheWeek) {
    RewardCalendar* cal = MakeCalendar();
    EXPECT_EQ(cal->CurrentDay(), 1);
    // Nine days go past the end of the week: d = 6 claims day 7, and d = 7 claims day 1 again.
    for (int d = 0; d < 9; ++d) {
        EXPECT_TRUE(cal->CanClaimToday()) << d;
        EXPECT_EQ(cal->ClaimToday(), d % 7 + 1);
        EXPECT_EQ(cal->ClaimToday(), 0);  // once a day
        now += 3 * 3600;                  // later the same day
        EXPECT_EQ(cal->ClaimToday(), 0);
        // CurrentDay stays on the day just claimed and moves on only with the next date.
        EXPECT_EQ(cal->CurrentDay(), d % 7 + 1);
        // Completes the 24 hours, so each round starts at noon again.
        now += kDay - 3 * 3600;
    }
    EXPECT_EQ(claims, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 1, 2}));
    // rfind with position 0 can only match at the start, so this is a prefix test: whatever the
    // calendar stores has to keep to its own group of keys.
    for (auto& [key, value] : ctx.store().All()) EXPECT_EQ(key.rfind("Calendar_", 0), 0u) << key;
}

TEST_F(CalendarTest, TheDayTurnsAtMidnightNotAfterTwentyFourHours) {
    RewardCalendar* cal = MakeCalendar();
    now = 19800 * kDay + kDay - 1;  // a second before midnight
    EXPECT_EQ(cal->ClaimToday(), 1);
    // One second past midnight: two seconds after the first claim, yet a new day.
    now += 2;
    EXPECT_EQ(cal->ClaimToday(), 2);
    // In a later day's zone the same instant may still be the earlier day.
    cal->utcOffsetSeconds = -3600;
    // It is 00:00:01 in UTC, but 23:00:01 of the previous day with an offset of minus one hour,
    // and that day is already claimed. An hour later the local date turns too.
    now += kDay;
    EXPECT_EQ(cal->ClaimToday(), 0);
    now += 3600;
    EXPECT_EQ(cal->ClaimToday(), 3);
}

TEST_F(CalendarTest, StateSurvivesARestartAndAClockSetBackClaimsNothing) {
    MakeCalendar()->ClaimToday();
    now += kDay;
    MakeCalendar()->ClaimToday();
    RewardCalendar* restarted = MakeCalendar();
    EXPECT_TRUE(restarted->ClaimedToday());
    EXPECT_EQ(restarted->ClaimToday(), 0);
    // The clock is now before the last claim, which must not open a new day. Six days forward
    // again is the day after that claim, so the week goes on with day 3.
    now -= 5 * kDay;
    EXPECT_FALSE(restarted->CanClaimToday());
    EXPECT_EQ(restarted->ClaimToday(), 0);
    now += 6 * kDay;
    EXPECT_EQ(restarted->ClaimToday(), 3);
    EXPECT_EQ(claims, (std::vector<int>{1, 2, 3}));
}

TEST_F(CalendarTest, AMissedDayContinuesTheWeekUnlessSetToReset) {
    RewardCalendar* cal = MakeCalendar();
    cal->ClaimToday();
    // Two dates were skipped, yet the week goes on with day 2, since resetting is off unless asked
    // for.
    now += 3 * kDay;
    EXPECT_EQ(cal->ClaimToday(), 2);
    cal->resetOnMissedDay = true;
    now += kDay;
    EXPECT_EQ(cal->ClaimToday(), 3);  // the next day: no day missed
    // One date is skipped this time, and with the flag set the week starts over.
    now += 2 * kDay;
    EXPECT_EQ(cal->ClaimToday(), 1);
}

TEST_F(CalendarTest, DoubledCloseRaisesTheClaimOnceMoreAndClosesThePanel) {
    RewardCalendar* cal = MakeCalendar();
    GameObject* panel = ctx.Create("calendarPanel");
    cal->panel = panel;
    cal->Open();
    EXPECT_TRUE(panel->activeSelf());
    cal->ClaimToday();
    EXPECT_TRUE(cal->doubleOffered());
    cal->CloseDoubled();
    // The first call used up the offer, so this one must not raise another claim.
    cal->CloseDoubled();
    EXPECT_EQ(claims, (std::vector<int>{1, 1}));
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_FALSE(cal->isOpen());

    // The next day, straight from the video: claimed and doubled at once.
    now += kDay;
    // Today has not been claimed yet, so this one call makes the claim and its double, adding 2
    // twice.
    cal->CloseDoubled();
    EXPECT_EQ(claims, (std::vector<int>{1, 1, 2, 2}));
    // A plain close gives up the offer.
    now += kDay;
    cal->ClaimToday();
    // Closing without doubling drops the offer, and the CloseDoubled after it adds nothing: day 3
    // is listed once.
    cal->Close();
    cal->CloseDoubled();
    EXPECT_EQ(claims, (std::vector<int>{1, 1, 2, 2, 3}));
}

TEST_F(CalendarTest, TimedRewardsComeRoundInOrderAfterTheirInterval) {
    RewardCalendar* cal = MakeCalendar();
    cal->timedRewards = {{"Coins", 100}, {"Gems", 5}};
    cal->timedIntervalSeconds = 600;
    std::vector<int> timed;
    cal->onTimedClaim.AddListener([&](int i) { timed.push_back(i); });
    // The first timed reward is ready at once. ClaimTimed returns the index of the reward, which
    // wraps after the last, or -1 while the interval runs.
    EXPECT_EQ(cal->ClaimTimed(), 0);
    EXPECT_EQ(cal->ClaimTimed(), -1);
    EXPECT_EQ(cal->SecondsUntilTimed(), 600);
    now += 599;
    EXPECT_FALSE(cal->CanClaimTimed());
    now += 1;
    EXPECT_EQ(cal->ClaimTimed(), 1);
    now += 600;
    EXPECT_EQ(cal->ClaimTimed(), 0);
    EXPECT_EQ(timed, (std::vector<int>{0, 1, 0}));

    RewardCalendar::Reward gems = cal->GetReward(1);
    EXPECT_EQ(gems.unit, "Gems");
    EXPECT_EQ(gems.reward, 5);
    // An index outside the list gives an empty reward and logs an error that names the field.
    RewardCalendar::Reward none = cal->GetReward(7);
    EXPECT_EQ(none.unit, "");
    EXPECT_EQ(none.reward, 0);
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error, "RewardCalendar.timedRewards"));
}

// ---------------------------------------------------------------- colour picker

class PickerTest : public EngineTest {
protected:
    ColorPicker* picker = nullptr;
    int ends = 0;
    // The picker covers x from 100 to 600 and y from 100 to 500 on the canvas. The expected
    // colours below follow from these numbers.
    void SetUp() override {
        GameObject* go = ctx.Create("CarColorPicker");
        go->AddComponent<RectTransform>()->SetRect({100, 100, 500, 400});
        picker = go->AddComponent<ColorPicker>();
        picker->onChangeEnd.AddListener([this] { ++ends; });
        ctx.Frames(1);
    }
    // `at` on the canvas; the pointer itself arrives in screen pixels.
    void Pointer(Vector2 at, bool down) {
        Input::SetMousePosition(ScreenPointFromCanvas(at));
        Input::SetMouseButton(0, down);
    }
};

// Alpha is not compared.
void ExpectColor(Color a, Color b) {
    EXPECT_NEAR(a.r, b.r, 1e-4f);
    EXPECT_NEAR(a.g, b.g, 1e-4f);
    EXPECT_NEAR(a.b, b.b, 1e-4f);
}

TEST_F(PickerTest, DragOnTheSquareSetsTheColourAndEndsOnceOnTheFirstIdleFrame) {
    std::vector<Color> changes;
    picker->onValueChanged.AddListener([&](Color c) { changes.push_back(c); });
    // The square is the left 400 pixels: (300, 200) is half saturation, three quarters value.
    Pointer({300, 200}, true);
    ctx.Frames(1);
    EXPECT_TRUE(picker->isDragging);
    // At hue 0, saturation is (300 - 100) / 400 = 0.5 and value is 1 - (200 - 100) / 400 = 0.75.
    // That gives red 0.75, and 0.75 * (1 - 0.5) = 0.375 for the other two.
    ExpectColor(picker->value, {0.75f, 0.375f, 0.375f});
    Pointer({500, 100}, true);
    ctx.Frames(3);
    EXPECT_TRUE(picker->isDragging);
    ExpectColor(picker->value, {1, 0, 0});
    EXPECT_EQ(ends, 0);
    Pointer({500, 100}, false);
    ctx.Frames(1);
    EXPECT_FALSE(picker->isDragging);
    EXPECT_EQ(ends, 1);
    ctx.Frames(30);
    EXPECT_EQ(ends, 1);
    // Two different colours were set, so at least two changes. More are allowed, as the test does
    // not fix what a held pointer raises.
    EXPECT_GE(changes.size(), 2u);
}

TEST_F(PickerTest, HueBarSetsTheHueAndAPressOffTheAreasStillEndsOnce) {
    // Full saturation and value, so that the picked colour equals the pure hue once the bar is
    // used.
    picker->SetFromPosition({1, 1}, 0);
    Pointer({560, 100 + 400.0f / 3}, true);  // a third down the bar: green
    ctx.Frames(2);
    Pointer({560, 100 + 400.0f / 3}, false);
    ctx.Frames(2);
    ExpectColor(picker->hueColor, {0, 1, 0});
    ExpectColor(picker->value, {0, 1, 0});
    EXPECT_EQ(ends, 1);

    // A press outside the widget still counts as a drag and ends once, but leaves the colour
    // alone.
    Pointer({1500, 900}, true);  // elsewhere on screen
    ctx.Frames(1);
    EXPECT_TRUE(picker->isDragging);
    Pointer({1500, 900}, false);
    ctx.Frames(1);
    EXPECT_EQ(ends, 2);
    ExpectColor(picker->value, {0, 1, 0});
}

TEST_F(PickerTest, WidgetPointerHooksDriveTheSameDrag) {
    // Just the position is set here, with no mouse button down: the drag has to come from
    // OnPointerDown and end with OnPointerUp.
    Input::SetMousePosition(ScreenPointFromCanvas({100, 100}));
    picker->OnPointerDown();
    ctx.Frames(2);
    EXPECT_TRUE(picker->isDragging);
    ExpectColor(picker->value, {1, 1, 1});  // top left: no saturation, full value
    picker->OnPointerUp();
    ctx.Frames(2);
    EXPECT_EQ(ends, 1);
}

TEST(ColorPickerHsv, ConvertsBothWays) {
    struct Case {
        float h, s, v;
        Color rgb;
    };
    const Case cases[] = {{0, 1, 1, {1, 0, 0}},
                          {1.0f / 3, 1, 1, {0, 1, 0}},
                          {2.0f / 3, 1, 1, {0, 0, 1}},
                          {1.0f / 6, 1, 1, {1, 1, 0}},
                          {0.5f, 0.5f, 0.5f, {0.25f, 0.5f, 0.5f}},
                          {0, 0, 0.2f, {0.2f, 0.2f, 0.2f}},
                          {5.0f / 6, 1, 0.5f, {0.5f, 0, 0.5f}}};
    for (const Case& c : cases) {
        ExpectColor(ColorPicker::HSVToRGB(c.h, c.s, c.v), c.rgb);
        float h, s, v;
        ColorPicker::RGBToHSV(c.rgb, h, s, v);
        EXPECT_NEAR(s, c.s, 1e-4f);
        EXPECT_NEAR(v, c.v, 1e-4f);
        // A grey has no hue of its own, so what comes back for it is left unchecked.
        if (c.s > 0) {
            EXPECT_NEAR(h, c.h, 1e-4f);
        }
    }
}

// ---------------------------------------------------------------- particle emitter

class EmitterTest : public EngineTest {
protected:
    UIParticleEmitter* emitter = nullptr;
    Transform* source = nullptr;
    RectTransform* counter = nullptr;
    // The source's centre is (900 + 100 / 2, 500 + 60 / 2) = (950, 530), where the particles are
    // expected to start. The counter is placed far off, so that the flight takes time.
    void SetUp() override {
        emitter = ctx.Create("CoinPartical")->AddComponent<UIParticleEmitter>();
        GameObject* src = ctx.Create("claimButton");
        src->AddComponent<RectTransform>()->SetRect({900, 500, 100, 60});
        source = src->transform();
        GameObject* c = ctx.Create("coinCounter");
        counter = c->AddComponent<RectTransform>();
        counter->SetRect({1700, 20, 100, 40});
    }
};

TEST_F(EmitterTest, CoinsBurstFromTheSourceAndEachArrivesAtTheCounterOnce) {
    emitter->target = counter;
    emitter->burstCount = 12;
    int arrived = 0;
    emitter->onParticleArrived.AddListener([&] { ++arrived; });
    emitter->AttachTo(source);
    emitter->Refresh();
    emitter->Play();
    EXPECT_TRUE(emitter->isPlaying());
    ASSERT_EQ(emitter->particles().size(), 12u);
    for (auto& p : emitter->particles()) EXPECT_EQ(p.position, Vector2(950, 530));
    // Slow motion does not slow the coins.
    ctx.SetTimeScale(0.45f);
    ctx.Frames(10);
    EXPECT_EQ(arrived, 0);
    ctx.Seconds(3);
    // Exactly as many arrivals as particles: none lost and none counted twice.
    EXPECT_EQ(arrived, 12);
    EXPECT_TRUE(emitter->particles().empty());
    EXPECT_FALSE(emitter->isPlaying());
}

TEST_F(EmitterTest, WithoutATargetParticlesLiveTheirLifetimeAndStopClearsThem) {
    emitter->lifetime = 0.5f;
    int arrived = 0;
    emitter->onParticleArrived.AddListener([&] { ++arrived; });
    emitter->AttachTo(source);
    emitter->Play();
    ctx.Frames(20);
    // No burst count was set, so this is the default. After 20 frames, a third of a second, none
    // has reached its lifetime of 0.5 s; 15 frames later all have.
    EXPECT_EQ(emitter->particles().size(), 10u);
    Vector2 spread = emitter->particles()[0].position - emitter->origin();
    EXPECT_GT(spread.magnitude(), 10.0f);
    ctx.Frames(15);
    EXPECT_TRUE(emitter->particles().empty());
    EXPECT_FALSE(emitter->isPlaying());
    EXPECT_EQ(arrived, 0);

    emitter->Play();
    emitter->Stop();
    EXPECT_TRUE(emitter->particles().empty());
    EXPECT_FALSE(emitter->isPlaying());
    // Refresh takes a moved source's place again.
    source->gameObject()->GetComponent<RectTransform>()->SetRect({0, 0, 20, 20});
    emitter->Refresh();
    // The centre of the moved source, not its corner.
    EXPECT_EQ(emitter->origin(), Vector2(10, 10));
}
}  // namespace

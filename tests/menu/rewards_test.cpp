// The rewards panel and the calendar's timed gifts: pages and back, a gift
// paid once in its unit and the next one after its interval.
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/PrefsManager.h"
#include "menu/IntegrationTimedRewards.h"
#include "menu/MainMenuManager.h"
#include "menu/MobileReward.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/widgets/RewardCalendar.h"
#include "platform/widgets/TimedRewardView.h"
#include "tests/support/TestContext.h"

namespace {
// The tests move their own clock on from here and check differences, so the result does not hang
// on the real time.
constexpr long long kStart = 1'750'000'000;

// Reads each page's own switch, not its parents', and returns indices in rising order. Comparing
// with one index therefore also checks that the other pages are hidden.
std::vector<int> PagesShown(const MobileReward& r) {
    std::vector<int> shown;
    for (size_t i = 0; i < r.VehiclePanels.size(); ++i)
        if (r.VehiclePanels[i].get()->activeSelf()) shown.push_back(static_cast<int>(i));
    return shown;
}
}  // namespace

TEST_F(EngineTest, TheRewardsPanelShowsOnePageAndBackGoesToTheOverviewThenCloses) {
    MobileReward* rewards = nullptr;
    {
        BuildScope scope;
        auto* panel = ctx.Create("rewards");
        rewards = panel->AddComponent<MobileReward>();
        // The position in this list is the page number; page 0 is the overview.
        for (int i = 0; i < 4; ++i) rewards->VehiclePanels.push_back(ctx.Create("page", panel->transform()));
        panel->SetActive(false);
    }
    GameObject* panel = rewards->gameObject();
    rewards->ToggleThis();
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_EQ(PagesShown(*rewards), std::vector<int>{0});
    for (int page : {1, 2, 3}) {
        SCOPED_TRACE(page);
        rewards->ShowVehiclePanel(page);
        EXPECT_EQ(PagesShown(*rewards), std::vector<int>{page});
        // From a page, Back changes the page and leaves the panel open; from the overview, the
        // same call closes it.
        rewards->Back();
        EXPECT_EQ(PagesShown(*rewards), std::vector<int>{0});
        EXPECT_TRUE(panel->activeSelf());
    }
    rewards->Back();
    EXPECT_FALSE(panel->activeSelf()) << "back from the overview closes the panel";
    rewards->ToggleThis();
    // Closed while on page 2, so that the next opening shows whether the page is reset or
    // remembered.
    rewards->ShowVehiclePanel(2);
    rewards->ToggleThis();
    EXPECT_FALSE(panel->activeSelf());
    rewards->ToggleThis();
    EXPECT_EQ(PagesShown(*rewards), std::vector<int>{0}) << "it opens on the overview";
}

// The real menu: the panel's timed gift, its button and its wait.
class TimedGiftTest : public EngineTest {
protected:
    void SetUp() override {
        RegisterContent();
        PrefsManager::SetPrivacyPolicy(1);
        SceneManager::LoadSceneAsync("Menu");
        ctx.Frames(3);
        ASSERT_TRUE(MainMenuManager::instance.get());
        calendar = FindObjectOfType<RewardCalendar>(true);
        ASSERT_TRUE(calendar);
        // Reads the fixture's now at every call, so a test passes time by adding to now, without
        // running frames for it.
        calendar->nowSeconds = [this] { return now; };
        view = FindObjectOfType<TimedRewardView>(true);
        ASSERT_TRUE(view);
    }
    bool Press(const char* name) {
        Button* b = FindButton(name);
        return b && b->Press();
    }
    long long now = kStart;
    RewardCalendar* calendar = nullptr;
    TimedRewardView* view = nullptr;
};

TEST_F(TimedGiftTest, TheFirstClaimPaysOnceAndTheNextWaitsItsInterval) {
    ASSERT_TRUE(Press("ToggleThis"));
    ASSERT_TRUE(Press("ShowVehiclePanel1"));
    // The view writes its texts as frames run, so a frame passes before they are read, here and
    // after each change of the clock.
    ctx.Frames(1);
    ASSERT_FALSE(calendar->timedRewards.empty());
    const RewardCalendar::Reward first = calendar->timedRewards[0], second = calendar->timedRewards[1];
    EXPECT_EQ(view->rewardText.get()->text, TimedRewardView::RewardCaption(first.reward, first.unit));
    EXPECT_EQ(view->countdownText.get()->text, "Ready to claim");

    // Every unit other than "coins" is read as gems.
    auto balance = [](const std::string& unit) {
        return unit == "coins" ? PrefsManager::CurrentGold() : PrefsManager::CurrentGems();
    };
    ASSERT_TRUE(Press("ClaimTimed"));
    // Equal to the gift itself because the balance starts at zero in this context.
    EXPECT_EQ(balance(first.unit), first.reward);
    EXPECT_EQ(view->claimedText.get()->text,
              "You got " + TimedRewardView::RewardCaption(first.reward, first.unit) + "!");
    ctx.Frames(1);
    EXPECT_FALSE(Press("ClaimTimed")) << "the button waits";
    // Asked directly, past the button: -1 is the answer while the wait lasts.
    EXPECT_EQ(calendar->ClaimTimed(), -1) << "and so does the calendar";
    EXPECT_EQ(balance(first.unit), first.reward) << "paid once";
    // The clock has not moved since the claim, so the whole interval is left.
    EXPECT_EQ(view->countdownText.get()->text,
              "Next reward in " + TimedRewardView::FormatWait(calendar->timedIntervalSeconds));

    // One second short of the interval, the button is still shut; the one second added further
    // down makes it exactly the interval, and that is already enough.
    now += calendar->timedIntervalSeconds - 1;
    ctx.Frames(1);
    EXPECT_EQ(view->countdownText.get()->text, "Next reward in 00:00:01");
    EXPECT_FALSE(Press("ClaimTimed"));
    now += 1;
    ctx.Frames(1);
    EXPECT_EQ(view->rewardText.get()->text, TimedRewardView::RewardCaption(second.reward, second.unit));
    // Read before the claim, because the second gift may have the same unit as the first and add
    // to its balance.
    const int before = balance(second.unit);
    ASSERT_TRUE(Press("ClaimTimed"));
    EXPECT_EQ(balance(second.unit), before + second.reward);

    // Closed and opened again later in the run, the wait is still there.
    ASSERT_TRUE(Press("Back"));
    ASSERT_TRUE(Press("Back"));
    ASSERT_TRUE(Press("ToggleThis"));
    ASSERT_TRUE(Press("ShowVehiclePanel1"));
    ctx.Frames(1);
    // The clock stands still since the second claim. Reopening the panel must not restart the
    // calendar or free the button.
    EXPECT_FALSE(Press("ClaimTimed"));
}

TEST_F(EngineTest, ATimedGiftPaysInItsUnitWhileItsListenerIsEnabled) {
    RewardCalendar* calendar = nullptr;
    IntegrationTimedRewards* pay = nullptr;
    long long now = kStart;
    {
        BuildScope scope;
        auto* go = ctx.Create("calendar");
        calendar = go->AddComponent<RewardCalendar>();
        calendar->timedRewards = {{"coins", 300}, {"gems", 7}, {"diamonds", 5}};
        calendar->timedIntervalSeconds = 60;
        // Captures the local clock by reference, so adding to now in the loop is seen by the
        // calendar.
        calendar->nowSeconds = [&now] { return now; };
        pay = ctx.Create("menu")->AddComponent<IntegrationTimedRewards>();
    }
    struct Case {
        const char* unit;
        int gold, gems;
        bool warns;
    };
    // The balances are running totals: 300 gold, then 7 gems on top, then no change, since
    // "diamonds" is not a unit that gets paid and gives a warning instead.
    const Case cases[] = {{"coins", 300, 0}, {"gems", 300, 7}, {"diamonds", 300, 7, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.unit);
        // Cleared per case, so the counts below belong to this claim alone.
        ctx.log().Clear();
        ASSERT_GE(calendar->ClaimTimed(), 0);
        EXPECT_EQ(PrefsManager::CurrentGold(), c.gold);
        EXPECT_EQ(PrefsManager::CurrentGems(), c.gems);
        EXPECT_EQ(ctx.log().Count(std::string("has the unit \"") + c.unit), c.warns ? 1 : 0);
        // A paid gift names its unit in the log once; for "diamonds" the warning names it a second
        // time.
        EXPECT_EQ(ctx.log().Count(c.unit), c.warns ? 2 : 1) << "its unit in the log";
        // Exactly the interval set above, so the next claim is due.
        now += 60;
    }
    // Not listening while disabled: the claim pays nothing here.
    pay->enabled = false;
    // The claim succeeds, as 0 is not the -1 of a wait, yet the gold stays at 300: the calendar
    // hands out the gift, and IntegrationTimedRewards does the paying.
    EXPECT_EQ(calendar->ClaimTimed(), 0);
    EXPECT_EQ(PrefsManager::CurrentGold(), 300);
}

TEST(TimedRewardView, WaitsReadAsHoursMinutesAndSeconds) {
    struct Case {
        long long seconds;
        const char* text;
    };
    // 4 * 3600 - 1 is one second below four hours and must not round up. A negative wait reads as
    // zero. Hours are neither wrapped at 24 nor cut to two digits, so 100 hours and 61 seconds
    // give "100:01:01".
    for (const Case& c :
         {Case{0, "00:00:00"}, Case{59, "00:00:59"}, Case{3600, "01:00:00"}, Case{4 * 3600 - 1, "03:59:59"},
          Case{-5, "00:00:00"}, Case{100 * 3600 + 61, "100:01:01"}})
        EXPECT_EQ(TimedRewardView::FormatWait(c.seconds), c.text) << c.seconds;
}

// The achievements screen: milestones reached by career progress and cars
// owned, paid by hand once each, the badge of what waits; and the achievement
// flags of the second page.
#include <string>
#include <vector>

#include "content/Content.h"
#include "core/PrefsManager.h"
#include "level/MoneyCounterAuto.h"
#include "menu/AchievementsManager.h"
#include "menu/Achivements.h"
#include "menu/MainMenuManager.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "tests/support/FaultyStore.h"
#include "tests/support/TestContext.h"

namespace {
// This checks activeInHierarchy, so a button that is switched on under a closed panel counts as
// hidden, and so does an empty Ref.
bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeInHierarchy(); }

// The claim buttons shown, by milestone number.
std::vector<int> Claimable(const Achivements& a) {
    std::vector<int> shown;
    // Claim and Tick are indexed from 0 while milestones count from 1: an active Claim[3] is
    // reported as 4.
    for (size_t i = 0; i < a.Claim.size(); ++i)
        if (Active(a.Claim[i])) shown.push_back(static_cast<int>(i) + 1);
    return shown;
}

// Gives "hidden" for a badge that is off, otherwise its text, so one comparison covers both
// visibility and count. The badge must have a Text below it, because the result of the search is
// used without a null check.
std::string Badge(const Achivements& a) {
    if (!Active(a.AvaliableClaim)) return "hidden";
    return a.AvaliableClaim.get()->GetComponentInChildren<Text>(true)->text;
}

// Runs the tests against the real Menu scene, not hand-built objects. Each call of Open replaces
// the scene and points screen at the new Achivements, while the prefs carry over, which is what
// lets a test play a restart.
class AchievementsTest : public EngineTest {
protected:
    // The prefs are written before Open, so whatever the scene reads while it starts already sees
    // career level 10. The tests below expect milestones 1, 2 and 4 from that level.
    void SetUp() override {
        RegisterContent();
        PrefsManager::SetPrivacyPolicy(1);
        PrefsManager::SetCareerUnlockedLevel(10);
        Open();
    }
    // The menu scene, loaded afresh as a restart would.
    void Open() {
        SceneManager::LoadSceneAsync("Menu");
        // The load is asynchronous, so frames have to pass before the menu instance and the screen
        // can be looked up.
        ctx.Frames(3);
        ASSERT_TRUE(MainMenuManager::instance.get());
        // The argument makes the search include inactive objects. It is needed because the
        // achievements screen is still closed when the menu has just loaded.
        screen = FindObjectOfType<Achivements>(true);
        ASSERT_TRUE(screen);
    }
    // False means either that no such button was found or that the button's own Press returned
    // false; a test that expects false accepts both.
    bool Press(const char* name) {
        Button* b = FindButton(name);
        return b && b->Press();
    }
    // Not owned: the object belongs to the loaded scene, so a copy of this pointer must not be
    // kept across Open.
    Achivements* screen = nullptr;
};
}  // namespace

// A claim and its coins reach the save together, whichever write a kill or a
// failing disk hits.
TEST_F(AchievementsTest, AClaimIsSavedWholeWhateverWriteFails) {
    auto seed = [] {
        PrefsManager::SetCareerUnlockedLevel(10);
        // Starting from 200 and not from nothing keeps the outcomes apart: 0 is a lost balance,
        // 200 an unpaid claim and 1200 a paid one.
        PrefsManager::SetCurrentGold(200);
    };
    auto claim = [&] { screen->L4_Claim(); };  // pays 1000
    AtEveryWrite(seed, claim, [](KeyValueStore& save, FaultyStore::Fault fault, int) {
        auto gold = save.Get("CurrentGold");
        auto claimed = save.Get(PrefsManager::ClaimKey(4));
        // A missing key counts as 0 coins, which matches neither accepted balance, so losing the
        // balance fails the test under each fault.
        const int coins = gold ? gold->i : 0;
        const bool ticked = claimed && claimed->i == 1;
        const bool whole = ticked && coins == 1200;
        // After a kill the claim may be wholly there or wholly absent, but a tick with 200 coins
        // or 1200 coins without a tick fails. Under the other faults the claim has to end up
        // complete in the save.
        if (fault == FaultyStore::Fault::Kill)
            EXPECT_TRUE(whole || (!ticked && coins == 200)) << coins << " coins, claimed " << ticked;
        else
            EXPECT_TRUE(whole) << coins << " coins, claimed " << ticked;
    });
}

TEST_F(AchievementsTest, ClaimsPayOnceTickAndTheBadgeCountsWhatWaits) {
    ASSERT_TRUE(Press("ShowAchievements"));
    // Level 10 with no car bought reaches 1, 2 and 4. Milestone 3 needs a later level, as the
    // table in the next test shows.
    EXPECT_EQ(Claimable(*screen), (std::vector<int>{1, 2, 4}));
    EXPECT_EQ(Badge(*screen), "3");
    EXPECT_EQ(screen->TotalAmounts.get()->text, "0");

    ASSERT_TRUE(Press("L4_Claim"));
    // The gold is checked straight after the press, before any frame runs: the payment does not
    // wait for the counting animation in the panel.
    EXPECT_EQ(PrefsManager::CurrentGold(), 1000);
    EXPECT_EQ(PrefsManager::MilestoneClaimed(4), 1);
    EXPECT_TRUE(Active(screen->Tick[3]));
    EXPECT_EQ(Claimable(*screen), (std::vector<int>{1, 2}));
    EXPECT_EQ(Badge(*screen), "2");
    EXPECT_TRUE(Active(screen->congurlationpanel));
    // The panel counts the reward up over time, so its final figure can be read only after the
    // animation has had time to end.
    ctx.Seconds(2);
    auto* counter = screen->congurlationpanel.get()->GetComponent<MoneyCounterAuto>();
    ASSERT_TRUE(counter);
    EXPECT_EQ(counter->rewardText.get()->text, "1000") << "counted in";
    EXPECT_EQ(screen->TotalAmounts.get()->text, "1.0K");

    // Closed and opened again in the same scene: the same two wait.
    ASSERT_TRUE(Press("ClosePopup"));
    ASSERT_TRUE(Press("BackFromAchievements"));
    ASSERT_TRUE(Press("ShowAchievements"));
    EXPECT_EQ(Badge(*screen), "2");
    EXPECT_EQ(Claimable(*screen), (std::vector<int>{1, 2}));
    EXPECT_TRUE(Active(screen->Tick[3]));

    // Milestones 1 and 2 pay 500 between them, which takes the balance from 1000 to 1500.
    ASSERT_TRUE(Press("L1_Claim"));
    EXPECT_EQ(Badge(*screen), "1");
    ASSERT_TRUE(Press("L2_Claim"));
    EXPECT_EQ(Badge(*screen), "hidden") << "the last claim hides the badge";
    EXPECT_EQ(PrefsManager::CurrentGold(), 1500);

    // After a restart: ticked, nothing to claim, nothing paid twice.
    Open();
    ASSERT_TRUE(Press("ShowAchievements"));
    // Open has replaced the screen object, so these results can come only from the stored claims
    // and not from state left in the old component.
    EXPECT_TRUE(Claimable(*screen).empty());
    EXPECT_EQ(Badge(*screen), "hidden");
    for (int n : {1, 2, 4}) EXPECT_TRUE(Active(screen->Tick[static_cast<size_t>(n - 1)])) << n;
    EXPECT_FALSE(Press("L4_Claim"));
    screen->L4_Claim();  // even called straight
    EXPECT_EQ(PrefsManager::CurrentGold(), 1500);
    // The refusal is logged once, by the direct call. It also shows that the press before it never
    // got as far as claiming.
    EXPECT_EQ(ctx.log().Count("milestone 4 was claimed already"), 1);
}

// Which milestones are reached, at the edges of the table.
TEST(AchievementMilestones, ReachedByCareerLevelsAndCarsOwned) {
    struct Case {
        int careerUnlocked;
        std::vector<int> owned;
        std::vector<int> claimable;
    };
    // Level 4 reaches nothing and level 5 reaches milestone 1. Car 3 brings milestone 5 and car 2
    // brings milestone 6, whatever the order of the numbers. Milestone 7 is absent at level 19 and
    // present in the last row, at level 20 with both cars.
    const Case cases[] = {
        {4, {}, {}},
        {5, {}, {1}},
        {7, {3}, {1, 2, 5}},
        {19, {2}, {1, 2, 3, 4, 6}},
        {20, {2, 3}, {1, 2, 3, 4, 5, 6, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.careerUnlocked);
        // Each row gets its own context. Car 3 is owned in the third row, and if that carried
        // over, the fourth would wrongly show milestone 5.
        TestContext ctx;
        Achivements* a = nullptr;
        {
            BuildScope scope;
            auto* go = ctx.Create("achievements");
            a = go->AddComponent<Achivements>();
            for (int i = 0; i < 7; ++i) {
                auto* claim = ctx.Create("claim", go->transform());
                // Buttons and ticks start hidden, so one found shown later was switched on by the
                // component.
                claim->SetActive(false);
                a->Claim.push_back(claim);
                auto* tick = ctx.Create("tick", go->transform());
                tick->SetActive(false);
                a->Tick.push_back(tick);
            }
            // The badge is left switched on, so "hidden" in the first two-state check means the
            // component turned it off itself.
            a->AvaliableClaim = ctx.Create("badge", go->transform());
            ctx.Create("count", a->AvaliableClaim.get()->transform())->AddComponent<Text>();
            go->SetActive(false);
        }
        PrefsManager::SetCareerUnlockedLevel(c.careerUnlocked);
        for (int car : c.owned) PrefsManager::SetPlayerState(car);
        // Activation comes after the prefs are set and nothing else is called before the checks,
        // so switching the object on must by itself bring the buttons, claimno and the badge up to
        // date.
        a->gameObject()->SetActive(true);
        EXPECT_EQ(Claimable(*a), c.claimable);
        EXPECT_EQ(a->claimno, static_cast<int>(c.claimable.size()));
        EXPECT_EQ(Badge(*a), c.claimable.empty() ? "hidden" : std::to_string(c.claimable.size()));
    }
}

// The flags' three states from their keys, and the keys that open them.
TEST(AchievementFlags, OpenFromTheirKeysAndShowLockedClaimableOrClaimed) {
    struct Case {
        const char* what;
        int totalMission, escort, chase, totalCoins;
        bool car2;
        std::vector<int> stored;    // "Achievement" + i before, for i from 0
        std::vector<int> expected;  // after checkStatus
    };
    // Flag 2 is open at one mission, flag 0 at three and flag 3 at five. Flag 1 needs both special
    // missions, and flag 4 needs more than 5000 coins, not exactly 5000. In the last row the
    // conditions of flags 0, 2, 3 and 5 are met, yet their stored 2, 2, 7 and 2 must not fall back
    // to 1.
    const Case cases[] = {
        {"nothing", 0, 0, 0, 0, false, {}, {0, 0, 0, 0, 0, 0}},
        {"one mission", 1, 0, 0, 0, false, {}, {0, 0, 1, 0, 0, 0}},
        {"three missions", 3, 0, 0, 0, false, {}, {1, 0, 1, 0, 0, 0}},
        {"five missions", 5, 0, 0, 0, false, {}, {1, 0, 1, 1, 0, 0}},
        {"the two missions", 0, 1, 1, 0, false, {}, {0, 1, 0, 0, 0, 0}},
        {"only one of them", 0, 1, 0, 0, false, {}, {0, 0, 0, 0, 0, 0}},
        {"coins", 0, 0, 0, 5001, false, {}, {0, 0, 0, 0, 1, 0}},
        {"coins at the line", 0, 0, 0, 5000, false, {}, {0, 0, 0, 0, 0, 0}},
        {"car 2", 0, 0, 0, 0, true, {}, {0, 0, 0, 0, 0, 1}},
        {"claimed stays claimed", 5, 0, 0, 0, true, {2, 0, 2, 7, 0, 2}, {2, 0, 2, 7, 0, 2}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TestContext ctx;
        PrefsManager::SetTotalMission(c.totalMission);
        PrefsManager::SetMissionPresidentExcort(c.escort);
        PrefsManager::SetMissionCarChase(c.chase);
        PrefsManager::SetTotalCoins(c.totalCoins);
        if (c.car2) PrefsManager::SetPlayerState(2);
        for (size_t i = 0; i < c.stored.size(); ++i)
            PrefsManager::SetAchievementState(static_cast<int>(i), c.stored[i]);
        AchievementsManager* m = nullptr;
        {
            BuildScope scope;
            auto* go = ctx.Create("flags");
            m = go->AddComponent<AchievementsManager>();
            for (int i = 0; i < 6; ++i) {
                m->achievementsButton.push_back(
                    ctx.Create("button", go->transform())->AddComponent<Button>());
                // The buttons and marks share one index with the stored flags. Marks start
                // switched on, so states 0 and 1 prove that the component hides them.
                m->claimed.push_back(ctx.Create("claimed", go->transform()));
            }
        }
        ctx.Frames(1);  // created, then started
        for (int i = 0; i < 6; ++i) {
            SCOPED_TRACE(i);
            const int state = c.expected[static_cast<size_t>(i)];
            EXPECT_EQ(PrefsManager::AchievementState(i), state);
            Button* b = m->achievementsButton[static_cast<size_t>(i)].get();
            GameObject* mark = m->claimed[static_cast<size_t>(i)].get();
            // State 2 swaps the button for its mark, 0 and 1 keep the button and differ only in
            // whether it can be pressed, and 7, which is none of these, must leave both objects
            // untouched.
            if (state == 2) {
                EXPECT_FALSE(b->gameObject()->activeSelf());
                EXPECT_TRUE(mark->activeSelf());
            } else if (state == 7) {
                EXPECT_TRUE(b->gameObject()->activeSelf() && mark->activeSelf()) << "left as they were";
            } else {
                EXPECT_TRUE(b->gameObject()->activeSelf());
                EXPECT_EQ(b->interactable, state == 1);
                EXPECT_FALSE(mark->activeSelf());
            }
        }
        // Only the "car 2" row gets here: its flag 5 has just become 1, so claiming it must store
        // 2 and swap the button for the mark at once.
        if (c.car2 && c.stored.empty()) {
            m->achievementClaimed(5);
            EXPECT_EQ(PrefsManager::AchievementState(5), 2);
            EXPECT_FALSE(m->achievementsButton[5].get()->gameObject()->activeSelf());
            EXPECT_TRUE(m->claimed[5].get()->activeSelf());
        }
    }
}

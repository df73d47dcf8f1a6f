// The menu scene: main screen, mode selection, level lists, dialogs and the
// daily calendar's rewards, driven through the scene's own buttons where it has them.
#include <fstream>
#include <string>

#include "ads/Data.h"
#include "content/Content.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "core/SoundManager.h"
#include "menu/LevelLockingCheck.h"
#include "menu/LevelSelectionManager.h"
#include "menu/MainMenuManager.h"
#include "menu/ModeCard.h"
#include "platform/Audio.h"
#include "platform/Paths.h"
#include "platform/Scene.h"
#include "platform/UI.h"
#include "platform/services/Consent.h"
#include "platform/widgets/RewardCalendar.h"
#include "tests/support/Process.h"
#include "tests/support/TestContext.h"

namespace {
// Loads the menu scene against prepared preferences, drives it by button names or direct calls,
// and checks what it leaves in the preferences, the consent state, the pending ad type and the
// visible panels. The fixture registers the content, lets a subclass seed values, loads the scene
// and keeps its manager in `menu`. Seeding has to come before the load where the menu reads a
// value at start. Tests that need a new load per row make a second TestContext and fetch the
// manager again from its singleton. A reference that holds nothing counts as inactive here, the
// same as a hidden object.
bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeInHierarchy(); }

// Base fixture: a test on it sees a fresh save unless a subclass overrides Prepare.
class MenuTest : public EngineTest {
protected:
    // Values set before the scene loads, as a save would hold them.
    virtual void Prepare() {}
    // Content is registered first, then Prepare writes its preferences, then the scene loads, so
    // the menu starts up with both in place. The singleton is read after three frames, once the
    // load has had time to finish.
    void SetUp() override {
        RegisterContent();
        Prepare();
        SceneManager::LoadSceneAsync("Menu");
        ctx.Frames(3);
        menu = MainMenuManager::instance.get();
        // A fatal failure in SetUp keeps the test body from running, so the tests can use `menu`
        // without checking it for null.
        ASSERT_TRUE(menu);
    }
    // Finds the button by its object name. The assertion returns from this helper alone, so after
    // a missing button the test is marked failed but carries on with its next line.
    void Press(const char* name) {
        Button* b = FindButton(name);
        ASSERT_TRUE(b) << name;
        b->Press();
    }
    // Counts the one-shot sounds played so far. The menu music is the source's clip and not a
    // one-shot, so it adds nothing. The figure is a running total: compare it with an earlier
    // reading unless the test has just begun. Without a sound manager it is 0.
    int Clicks() {
        auto* sm = SoundManager::instance.get();
        return sm ? static_cast<int>(sm->_audioSource.get()->oneShots().size()) : 0;
    }
    // Looks a level's button up by the ID it carries and not by its place in the list. Returns
    // null when no button has that ID, so callers assert on the result first.
    LevelLockingCheck* LevelButton(const Ref<ScrollRect>& list, int id) {
        for (auto* check : list.get()->gameObject()->GetComponentsInChildren<LevelLockingCheck>(true))
            if (check->ID == id) return check;
        return nullptr;
    }
    // Belongs to the scene loaded in SetUp. Tests that load another menu use a local pointer
    // instead.
    MainMenuManager* menu = nullptr;
};

TEST_F(MenuTest, StartsWithThePrivacyDialogMusicAndTheStoredSettings) {
    EXPECT_TRUE(Active(menu->privacyDialog)) << "a fresh save has not accepted the policy";
    EXPECT_FALSE(Active(menu->dailyReward)) << "the calendar waits for a first drive";
    EXPECT_TRUE(Active(menu->mainMenuBg));
    auto* sm = SoundManager::instance.get();
    ASSERT_TRUE(sm);
    // The music is compared as the source's clip, which is why the single press below can be
    // expected to give a click count of exactly 1.
    EXPECT_EQ(sm->_audioSource.get()->clip, sm->menuSound);
    EXPECT_TRUE(sm->_audioSource.get()->isPlaying());

    Press("AcceptPolicy");
    // The stored answer is 1 for accepted and 2 for declined.
    EXPECT_EQ(PrefsManager::PrivacyPolicy(), 1);
    EXPECT_FALSE(Active(menu->privacyDialog));
    EXPECT_EQ(Clicks(), 1);
}

// The answer is stored and reaches the services' consent gate at once; the
// privacy button opens the dialog whatever the answer was.
TEST_F(MenuTest, DecliningTheDialogIsStoredAndThePrivacyButtonCanStillAccept) {
    // The starting state is checked so that Declined below can be put down to the button press.
    EXPECT_EQ(Consent::State(), ConsentState::Unknown);
    Press("DeclinePolicy");
    EXPECT_EQ(PrefsManager::PrivacyPolicy(), 2);
    EXPECT_FALSE(Active(menu->privacyDialog));
    EXPECT_EQ(Consent::State(), ConsentState::Declined);
    EXPECT_EQ(Clicks(), 1);

    // Reopens the dialog after a refusal. Accepting now has to replace the stored 2 with 1 and
    // move the consent state with it.
    Press("Event_Privacy");
    ASSERT_TRUE(Active(menu->privacyDialog));
    Press("AcceptPolicy");
    EXPECT_EQ(PrefsManager::PrivacyPolicy(), 1);
    EXPECT_EQ(Consent::State(), ConsentState::Granted);
    Press("Event_Privacy");
    EXPECT_TRUE(Active(menu->privacyDialog)) << "also after accepting";
    Press("DeclinePolicy");
    EXPECT_EQ(Consent::State(), ConsentState::Declined) << "declining later turns reporting off again";
}

// Seeds a refusal from an earlier session, so the consent state has to come from loading the menu
// and not from a button.
class DeclinedPlayerMenuTest : public MenuTest {
    void Prepare() override { PrefsManager::SetPrivacyPolicy(2); }
};

// Nothing is pressed here: both results must already hold when the scene is up.
TEST_F(DeclinedPlayerMenuTest, ADeclinedPolicyDoesNotAskAgainAndReportsNothing) {
    EXPECT_FALSE(Active(menu->privacyDialog));
    EXPECT_EQ(Consent::State(), ConsentState::Declined);
}

// Seeds values that differ from what the menu should end up with or from a fresh save: sound off,
// quality 1, stopped time and a selected car that is not owned. The accepted policy and the
// first-time flag are what set this save apart from the fresh one, where the calendar stays
// closed.
class ReturningPlayerMenuTest : public MenuTest {
    void Prepare() override {
        PrefsManager::SetPrivacyPolicy(1);
        PrefsManager::SetFirstTimeGame(1);
        PrefsManager::SetSoundPref(0);
        PrefsManager::SetGameQuality(1);
        PrefsManager::SetSelectedPlayer(4);  // not owned
        PrefsManager::SetPlayerState(3);     // the last unlocked car
        // Starts from stopped time, so the later check for 1 shows that loading the menu sets it
        // running again.
        Time::timeScale = 0;
    }
};

TEST_F(ReturningPlayerMenuTest, AppliesTheSaveAndShowsTheLastUnlockedCarForAnUnownedSelection) {
    EXPECT_FALSE(Active(menu->privacyDialog));
    EXPECT_TRUE(Active(menu->dailyReward));
    EXPECT_TRUE(Active(menu->dailyRewardBtn));
    EXPECT_EQ(AudioListener::volume, 0) << "sound switched off stays off in a new menu";
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 1);
    EXPECT_EQ(Time::timeScale, 1);
    ASSERT_EQ(menu->cars.size(), 21u) << "a display car for each car of the catalogue";
    // Player numbers index the display cars directly. Car 4 is selected but not owned, so cars[3]
    // must be the one active object among the 21.
    for (size_t i = 0; i < menu->cars.size(); ++i) EXPECT_EQ(Active(menu->cars[i]), i == 3) << i;
}

TEST_F(MenuTest, BalancesUseTheCompactFormats) {
    // The two balances switch units at different points: at 1000000 the coins change to M, while
    // the gems still use K at 2500000. 999999 coins give 999.999 thousands, which one decimal
    // rounds up to 1000.0K.
    const struct {
        int coins, gems;
        const char *coinText, *gemText;
    } rows[] = {
        {999, 999, "999", "999"},
        {1000, 1000, "1.0K", "1.0K"},
        {999999, 12345, "1000.0K", "12.3K"},
        {1000000, 2500000, "1.0M", "2500.0K"},
    };
    for (const auto& r : rows) {
        PrefsManager::SetCurrentGold(r.coins);
        PrefsManager::SetCurrentGems(r.gems);
        // The texts are refreshed by the running menu, so a frame has to pass after the balances
        // change.
        ctx.Frames(1);
        EXPECT_EQ(menu->goldText.get()->text, r.coinText) << r.coins;
        EXPECT_EQ(menu->gemsText.get()->text, r.gemText) << r.gems;
    }
}

TEST_F(MenuTest, ModeButtonsOpenWithDistanceAndCareerProgress) {
    // The first row sits just below both limits, at 9999 metres and career level 4, and the second
    // exactly on them. The third has no distance and little career progress, so the demolition
    // flag alone must open that mode.
    const struct {
        float metres;
        int careerUnlocked, demolitionFlag;
        bool careerOpen, demolitionOpen;
    } rows[] = {
        {9999, 4, 0, false, false},
        {10000, 5, 0, true, true},
        {0, 1, 1, false, true},
    };
    for (const auto& r : rows) {
        // A separate context per row gives the menu a new start with the row's preferences. The
        // fixture's own `menu` is left alone, as it comes from an earlier load.
        TestContext fresh;
        RegisterContent();
        PrefsManager::SetTotalDistance_(r.metres);
        PrefsManager::SetCareerUnlockedLevel(r.careerUnlocked);
        PrefsManager::SetDemolitionModeUnlocked(r.demolitionFlag);
        SceneManager::LoadSceneAsync("Menu");
        fresh.Frames(3);
        auto* m = MainMenuManager::instance.get();
        ASSERT_TRUE(m);
        m->ShowModeSelection();
        EXPECT_TRUE(Active(m->modeSelectionPanel));
        Button* career = m->CareerMode.get();
        EXPECT_EQ(career->interactable, r.careerOpen) << r.metres;
        // Child 0 of a mode button is its lock icon, so reordering the button's children breaks
        // this lookup. The icon's own flag is read, whatever the state of its parents.
        EXPECT_EQ(career->transform()->GetChild(0)->gameObject()->activeSelf(), !r.careerOpen) << "lock icon";
        Button* demolish = m->DemolishMode.get();
        // Demolition is checked by its lock icon and not by `interactable`. Choosing it while
        // locked leads to a notice, which the mode selection test covers.
        EXPECT_EQ(demolish->transform()->GetChild(0)->gameObject()->activeSelf(), !r.demolitionOpen)
            << r.careerUnlocked;
    }
}

TEST_F(MenuTest, ModeCardsAreRevealedOneByOne) {
    menu->ShowModeSelection();
    // Counts the visible cards by adding each bool as 0 or 1.
    auto shown = [&] {
        int n = 0;
        for (const auto& card : menu->ModeCards) n += Active(card);
        return n;
    };
    // The first card is up at once, one more follows within 0.12 seconds, and two more by 0.37
    // seconds in total. These counts fit a step of about a tenth of a second, so changing the pace
    // of the reveal means changing the waits here.
    EXPECT_EQ(shown(), 1);
    ctx.Seconds(0.12f);
    EXPECT_EQ(shown(), 2);
    ctx.Seconds(0.25f);
    EXPECT_EQ(shown(), 4);
    // Earlier cards stay up while later ones appear: the reveal adds cards and does not swap them.
    EXPECT_TRUE(Active(menu->ModeCards[0]));
}

TEST_F(MenuTest, SelectingAModeWritesItAndOpensTheNextScreen) {
    // Career and demolition open the level list and leave the current level at 7. Open world takes
    // its stored unlock level, 2, and arena resets the level to 0. Demolition opens with career
    // level 5 or with its flag; with neither, the notice comes up and no mode is written.
    const struct {
        int value;
        int careerUnlocked, demolitionFlag;
        const char* mode;  // null: no mode written
        int level;         // CurrentLevel afterwards
        bool levelList, carSelection, notice;
    } rows[] = {
        {0, 1, 0, "CareerMode", 7, true, false, false},
        {1, 4, 0, nullptr, 7, false, false, true},
        {1, 5, 0, "DemolitionMode", 7, true, false, false},
        {1, 4, 1, "DemolitionMode", 7, true, false, false},
        {2, 1, 0, "OpenWorldMode", 2, false, true, false},
        {3, 1, 0, "ArenaMode", 0, false, true, false},
    };
    for (const auto& r : rows) {
        TestContext fresh;
        RegisterContent();
        PrefsManager::SetCareerUnlockedLevel(r.careerUnlocked);
        PrefsManager::SetDemolitionModeUnlocked(r.demolitionFlag);
        // The unlock level 2 and the current level 7 differ on purpose, so the level read
        // afterwards shows which of them was used.
        PrefsManager::SetOpenWorldUnlockLevel(2);
        PrefsManager::SetCurrentLevel(7);
        // Starts at 1 so that the reset to 0 can be seen. The reset is expected for a locked mode
        // too.
        PrefsManager::SetFromOpenWorld(1);
        SceneManager::LoadSceneAsync("Menu");
        fresh.Frames(3);
        auto* m = MainMenuManager::instance.get();
        ASSERT_TRUE(m);
        m->SelectMode(r.value);
        EXPECT_EQ(PrefsManager::fromOpenWorld(), 0) << r.value;
        // With no mode stored, GetGameMode answers "free", which is what the locked row expects.
        EXPECT_EQ(PrefsManager::GetGameMode(), r.mode ? r.mode : "free") << r.value;
        EXPECT_EQ(PrefsManager::CurrentLevel(), r.level) << r.value;
        EXPECT_EQ(Active(m->levelSelectionPanel), r.levelList) << r.value;
        EXPECT_EQ(Active(m->carSelectionPanel), r.carSelection) << r.value;
        EXPECT_EQ(Active(m->errorParkingMode), r.notice) << r.value;
        EXPECT_EQ(Active(m->mainMenuBg), r.notice) << "the main screen stays only for the notice";
    }
}

TEST_F(MenuTest, LockedModeNoticesUnlockDemolitionByVideo) {
    menu->SelectMode(1);
    ASSERT_TRUE(Active(menu->errorParkingMode));
    // The press itself has to write the flag and close the notice: the test reports no watched
    // video in between.
    Press("UnlockParkingModeOnVideo");
    EXPECT_EQ(PrefsManager::DemolitionModeUnlocked(), 1);
    EXPECT_FALSE(Active(menu->errorParkingMode));

    // Takes the unlock back, since free driving depends on the same flag and would otherwise open
    // without its notice.
    PrefsManager::SetDemolitionModeUnlocked(0);
    menu->FreeMode();
    EXPECT_TRUE(Active(menu->errorFreeMode)) << "free driving waits for demolition level 5";
    EXPECT_FALSE(Active(menu->carSelectionPanel));
    Press("UnlockFreeModeOnVideo");
    EXPECT_EQ(PrefsManager::DemolitionModeUnlocked(), 1);
    EXPECT_FALSE(Active(menu->errorFreeMode));
    // "free" is also what an unset mode reads as. Storing career first proves that FreeMode writes
    // the value itself.
    PrefsManager::SetGameMode(PrefsManager::CareerMode);
    menu->FreeMode();
    EXPECT_EQ(PrefsManager::GetGameMode(), "free");
    EXPECT_TRUE(Active(menu->carSelectionPanel));

    // Set by hand so that CityMode has something to clear.
    GameManager::TestArenaMode = true;
    menu->CityMode();
    EXPECT_FALSE(GameManager::TestArenaMode);
}

TEST_F(MenuTest, BackFromCarSelectionGoesBackOneStepForEachMode) {
    const struct {
        const char* mode;
        bool modes, levels;
    } rows[] = {{"OpenWorldMode", true, false}, {"ArenaMode", true, false}, {"CareerMode", false, true}};
    for (const auto& r : rows) {
        // The three panels are hidden before each row, so a panel found open was opened by the
        // back call and not left over from the row before.
        menu->mainMenuBg.get()->SetActive(false);
        menu->modeSelectionPanel.get()->SetActive(false);
        menu->levelSelectionPanel.get()->SetActive(false);
        PrefsManager::SetGameMode(r.mode);
        menu->onclickBackCarselection();
        EXPECT_EQ(Active(menu->modeSelectionPanel), r.modes) << r.mode;
        EXPECT_EQ(Active(menu->mainMenuBg), r.modes) << r.mode;
        EXPECT_EQ(Active(menu->levelSelectionPanel), r.levels) << r.mode;
    }
}

TEST_F(EngineTest, ModeCardRuleFollowsTheRemoteSwitchAndFiveKilometres) {
    // Cards start locked, as the scene has them; each case shows what the rule opens.
    const struct {
        // Switch 1 opens the world card first and 2 the arena card first; at 5000 metres the other
        // one opens too. With 1, the outline moves from world to arena at that point: 4999
        // outlines the world, 5000 the arena. Switch 0 opens both with no distance, and 3 leaves
        // both shut even at 9000.
        float value, metres;
        bool worldOpen, worldOutline, arenaOpen, arenaOutline;
    } rows[] = {
        {0, 0, true, false, true, true},    {1, 4999, true, true, false, false},
        {1, 5000, true, false, true, true}, {2, 4999, false, false, true, true},
        {2, 5000, true, false, true, true}, {3, 9000, false, false, false, false},
    };
    for (const auto& r : rows) {
        TestContext fresh;
        // Builds a card with its button off, outline hidden and lock showing. A card expected to
        // be open therefore needs the rule to change its button and its lock.
        auto card = [](const char* name) {
            ModeCard c;
            auto* go = GameObject::Create(name);
            c.CardButton = go->AddComponent<Button>();
            c.CardButton.get()->interactable = false;
            c.Outline = GameObject::Create("outline", go->transform());
            c.Outline.get()->SetActive(false);
            c.LockedImage = GameObject::Create("lock", go->transform());
            return c;
        };
        // A bare manager on a plain object, with no scene loaded. Just the two cards are assigned,
        // so the call below must not need any other field.
        auto* menu = GameObject::Create("menu")->AddComponent<MainMenuManager>();
        menu->OpenWorldModeCard = card("world");
        menu->ArenaModeCard = card("arena");
        PrefsManager::SetTotalDistance_(r.metres);
        menu->UnlockModeCardTest(r.value);
        auto check = [&](const ModeCard& c, bool open, bool outline, const char* what) {
            EXPECT_EQ(c.CardButton.get()->interactable, open) << what << " " << r.value << " " << r.metres;
            EXPECT_EQ(c.LockedImage.get()->activeSelf(), !open) << what << " " << r.value << " " << r.metres;
            EXPECT_EQ(c.Outline.get()->activeSelf(), outline) << what << " " << r.value << " " << r.metres;
        };
        check(menu->OpenWorldModeCard, r.worldOpen, r.worldOutline, "open world");
        check(menu->ArenaModeCard, r.arenaOpen, r.arenaOutline, "arena");
    }
}

TEST_F(MenuTest, LevelListsScrollToTheNewestOpenLevel) {
    // The position grows with the level by a factor that depends on its range. Career uses 0.02
    // from level 5 (9 gives 0.18), 0.025 from 10 (14 gives 0.35) and 0.03 at 15 (0.45). Demolition
    // uses 0.04 from 5 to 10 and 0.008 at 11, which gives 0.088. Level 4 stays at the start in
    // both lists.
    const struct {
        const char* mode;
        int unlocked;
        float position;
    } rows[] = {
        {"CareerMode", 4, 0},           {"CareerMode", 5, 0.1f},     {"CareerMode", 9, 0.18f},
        {"CareerMode", 10, 0.25f},      {"CareerMode", 14, 0.35f},   {"CareerMode", 15, 0.45f},
        {"DemolitionMode", 4, 0},       {"DemolitionMode", 5, 0.2f}, {"DemolitionMode", 10, 0.4f},
        {"DemolitionMode", 11, 0.088f},
    };
    auto* levels = LevelSelectionManager::instance.get();
    for (const auto& r : rows) {
        const bool career = std::string(r.mode) == "CareerMode";
        // The list picks its mode and scroll position when the panel is switched on. It has to go
        // off before the preferences change and on again afterwards, or the row would see the
        // previous layout.
        menu->levelSelectionPanel.get()->SetActive(false);
        PrefsManager::SetGameMode(r.mode);
        // Both unlock levels get the same number, so the mode is what decides which list shows and
        // which factor applies.
        PrefsManager::SetCareerUnlockedLevel(r.unlocked);
        PrefsManager::SetDemolitionUnlockLevel(r.unlocked);
        menu->levelSelectionPanel.get()->SetActive(true);
        levels = LevelSelectionManager::instance.get();
        ASSERT_TRUE(levels);
        ScrollRect* shown = (career ? levels->scrollView : levels->scrollView2).get();
        ScrollRect* hidden = (career ? levels->scrollView2 : levels->scrollView).get();
        EXPECT_TRUE(shown->gameObject()->activeSelf()) << r.mode;
        EXPECT_FALSE(hidden->gameObject()->activeSelf()) << r.mode;
        EXPECT_FLOAT_EQ(shown->horizontalNormalizedPosition, r.position) << r.mode << " " << r.unlocked;
        EXPECT_EQ(Active(levels->careerText), career);
        EXPECT_EQ(Active(levels->demolitionText), !career);
        EXPECT_FALSE(Active(levels->hillClimbText));
    }
}

TEST_F(MenuTest, LevelButtonsShowRewardsAndTheirLockedOrOpenLook) {
    // With level 3 as the newest open one, levels 1 and 2 show stars, 3 the hover image, 4 a plain
    // lock, and 5 and 30 a lock with the try button.
    PrefsManager::SetCareerUnlockedLevel(3);
    menu->SelectMode(0);
    ctx.Frames(1);
    auto* levels = LevelSelectionManager::instance.get();
    ASSERT_TRUE(levels);
    const struct {
        int id;
        bool open, stars, hover, lock, tryBtn;
    } rows[] = {
        {1, true, true, false, false, false},  {2, true, true, false, false, false},
        {3, true, false, true, false, false},   // the newest open level
        {4, false, false, false, true, false},  // the next one: locked, no try button
        {5, false, false, false, true, true},  {30, false, false, false, true, true},
    };
    for (const auto& r : rows) {
        LevelLockingCheck* b = LevelButton(levels->scrollView, r.id);
        ASSERT_TRUE(b) << r.id;
        EXPECT_EQ(b->GetComponent<Button>()->interactable, r.open) << r.id;
        EXPECT_EQ(Active(b->stars), r.stars) << r.id;
        EXPECT_EQ(Active(b->hoverImage), r.hover) << r.id;
        EXPECT_EQ(Active(b->lockImage), r.lock) << r.id;
        EXPECT_EQ(Active(b->tryBtn), r.tryBtn) << r.id;
    }
    LevelLockingCheck* last = LevelButton(levels->scrollView, 30);
    EXPECT_EQ(last->levelNumText.get()->text, "30");
    EXPECT_EQ(last->goldRewardText.get()->text, "150000");
    EXPECT_EQ(last->gemRewardText.get()->text, "150");

    // TempUnlock remembers the level it was asked for and sets ad type 11. Going on to skip the
    // level changes the type to 12, so the two steps can be told apart when a video ends.
    last->TempUnlock();
    EXPECT_EQ(levels->tempLevelNo, 30);
    EXPECT_EQ(Data::AdType, 11);
    levels->WatchVideoToSkipLevel();
    EXPECT_EQ(Data::AdType, 12);

    Press("SelectLevel3");
    // Buttons count levels from 1 and the stored level counts from 0, so button 3 stores 2.
    EXPECT_EQ(PrefsManager::CurrentLevel(), 2);
    EXPECT_FALSE(Active(menu->levelSelectionPanel));
    EXPECT_TRUE(Active(menu->carSelectionPanel));
}

TEST_F(MenuTest, DailyCalendarClaimsPayTheTableWhileTheMenuListens) {
    auto* calendar = menu->dailyReward.get()->GetComponent<RewardCalendar>();
    ASSERT_TRUE(calendar);
    const struct {
        int day, gold, gems;
        bool car5;
    } rows[] = {
        {1, 0, 200, false}, {2, 100000, 0, false}, {3, 0, 400, false}, {4, 150000, 0, false},
        {5, 0, 900, false}, {6, 300000, 0, false}, {7, 0, 0, true},
    };
    for (const auto& r : rows) {
        // Both balances go back to 0 so that a row reads one day's payment and not a running sum.
        PrefsManager::SetCurrentGold(0);
        PrefsManager::SetCurrentGems(0);
        // Raises the claim event directly, past the calendar's own choice of day, so the menu's
        // listener is what gets tested.
        calendar->onDailyClaim.Invoke(r.day);
        EXPECT_EQ(PrefsManager::CurrentGold(), r.gold) << r.day;
        EXPECT_EQ(PrefsManager::CurrentGems(), r.gems) << r.day;
        // Car 5 must stay locked through day 6. The rows run in day order, so the last one is the
        // first that may unlock it.
        EXPECT_EQ(PrefsManager::GetPlayerState(5), r.car5 ? 1 : 0) << r.day;
        EXPECT_TRUE(ctx.log().Contains("Day=" + std::to_string(r.day)));
    }
    // Day 1 paid 200 gems while the menu was enabled, so 0 after the same event shows that the
    // listener is gone.
    menu->enabled = false;
    PrefsManager::SetCurrentGems(0);
    calendar->onDailyClaim.Invoke(1);
    EXPECT_EQ(PrefsManager::CurrentGems(), 0) << "a disabled menu no longer listens";
}

TEST_F(MenuTest, RewardedVideosPayFreeCoinsAndDoubleTheDailyClaim) {
    Press("FreeGold");
    // The press records which reward is pending; the payment follows when the video is reported as
    // watched.
    EXPECT_EQ(Data::AdType, 1);
    EXPECT_EQ(PrefsManager::CurrentGold(), 0) << "nothing is paid before the video";
    Data::RewardedAdWatched();
    EXPECT_EQ(PrefsManager::CurrentGold(), 10000);
    EXPECT_TRUE(Active(menu->freeGoldCongrats));

    auto* calendar = menu->dailyReward.get()->GetComponent<RewardCalendar>();
    // Replaces the clock with a fixed time, a whole number of 86400-second days, so the claim does
    // not depend on when the test runs.
    calendar->nowSeconds = [] { return 86400LL * 20000; };
    calendar->Open();
    ASSERT_EQ(calendar->ClaimToday(), 1);
    EXPECT_EQ(PrefsManager::CurrentGems(), 200);
    menu->DailyReward2x();
    EXPECT_EQ(Data::AdType, 8);
    Data::RewardedAdWatched();
    // 200 gems from the claim and 200 from the video make 400.
    EXPECT_EQ(PrefsManager::CurrentGems(), 400) << "the doubled close pays day 1 again";
}

TEST_F(MenuTest, DialogsSettingsAndQuit) {
    // Closes the opening dialog first, so finding it active below is the work of Event_Privacy.
    Press("AcceptPolicy");
    menu->Event_Privacy();
    ASSERT_TRUE(Active(menu->privacyDialog));
    EXPECT_TRUE(menu->privacyDialog.get()->transform()->GetChild(0)->GetChild(1)->gameObject()->activeSelf())
        << "the longer policy text";

    Press("ShowSettingsPanel");
    EXPECT_TRUE(Active(menu->settingPanel));
    // The panel's own press has already made a sound, so the count is taken here and later checks
    // are relative to it.
    const int clicks = Clicks();
    menu->SetGraphicQuality(0);
    EXPECT_EQ(Clicks(), clicks) << "no click until the first controls call";
    EXPECT_EQ(PrefsManager::GameQuality(), 0);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    menu->SetControlls(1);
    EXPECT_EQ(Clicks(), clicks);
    EXPECT_EQ(PrefsManager::Controls(), 1);
    menu->SetControlls(2);
    menu->SetGraphicQuality(2);
    // The first SetControlls call stays silent. The second one and the quality change after it
    // make one click each, hence two more.
    EXPECT_EQ(Clicks(), clicks + 2);
    Press("BackfromSettingPannel");
    EXPECT_FALSE(Active(menu->settingPanel));

    Press("QuitBtnEvent");
    EXPECT_TRUE(Active(menu->exitDialog));
    Press("No");
    EXPECT_FALSE(Active(menu->exitDialog));
    EXPECT_FALSE(Application::quitRequested);
    Press("QuitBtnEvent");
    Press("Yes");
    EXPECT_TRUE(Application::quitRequested);
    // The flag is static and would otherwise still be set for the next test in this process.
    Application::quitRequested = false;
}

TEST_F(MenuTest, WebPagesComeFromSettingsAndOnlyPlainWebAddressesOpen) {
    Press("AcceptPolicy");
    Press("MoreGamesEvent");
    EXPECT_STREQ(Application::lastOpenedURL(), "https://example.org/dentworks/more-games");
    menu->Event_VisitWebsite();
    EXPECT_STREQ(Application::lastOpenedURL(), "https://example.org/dentworks/privacy-policy");
    const char* identifier = Application::identifier;
    // The identifier holds characters with a meaning in a query string. They must arrive as %26,
    // %3D and %23, or the text after them would be read as another parameter or a fragment.
    Application::identifier = "com.dentworks.game&ref=x#y";
    Press("RateUsButtonEvent");
    EXPECT_STREQ(Application::lastOpenedURL(),
                 "https://example.org/store/details?id=com.dentworks.game%26ref%3Dx%23y");
    Application::identifier = identifier;

    // A data-dir override that is not a web address opens nothing.
    TempDir data;
    // The raw string needs its j delimiter, because the text contains a closing bracket followed
    // by a quote, which would end a plain one. The stream is a temporary, so the file is written
    // and closed at the end of this statement, before the directory is switched.
    std::ofstream(data / "settings.json")
        << R"j({"urls": {"moreGames": "javascript:alert(1)", "privacyPolicy": "", "storeDetailsBase": "file:///etc/"}})j";
    // The data directory is shared by the whole process, so the old one is kept and put back at
    // the end.
    const std::string previous = Paths::DataDir();
    Paths::SetDataDir(data.path());
    // Counting opened pages catches an unwanted one even if it had the same address as the last.
    const auto opened = Application::openedURLCount;
    menu->MoreGamesEvent();
    menu->Event_VisitWebsite();
    menu->RateUsButtonEvent();
    EXPECT_EQ(Application::openedURLCount, opened);
    // Two messages for three calls: the rejected moreGames and store addresses share this text,
    // and the privacy page logs its own.
    EXPECT_EQ(ctx.log().Count("is not an http or https address"), 2);
    EXPECT_TRUE(ctx.log().Contains("no web address in the setting urls.privacyPolicy"));
    Paths::SetDataDir(previous);
}
}  // namespace

// The mission reminder on a gameplay UI of its own: when offers come and
// which, the countdown bar and its captions, accepting and giving up, the
// advert countdown when offers are off, and what stops or holds the timer.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "missions/MissionReminder.h"
#include "platform/GameObject.h"
#include "platform/Resources.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/services/Analytics.h"
#include "platform/services/Consent.h"
#include "platform/services/Events.h"
#include "platform/store/KeyValueStore.h"
#include "tests/support/TestContext.h"

namespace {
// Each test builds a UI and a reminder with Make, steps the engine with Until and compares what is
// on screen just before and just after a moment is due. The helpers read the panel, countdown and
// cover objects that Make wired, so Make has to run first. The GameManager switches and the game
// mode are static state shared with the reminder, and tests that change a switch do it before
// Make. Tests that loop over rows call Engine::Reset and Make again for each row, which points
// `ui` and `r` at new objects.
class Reminder : public EngineTest {
protected:
    // A gameplay UI in `mode` with the reminder as the scene wires it.
    MissionReminder* Make(const std::string& mode, std::vector<MissionType> missions = {
                                                       MissionType::Demolish, MissionType::Challenege}) {
        Consent::Set(ConsentState::Granted);  // the player accepted: reports go out
        GameAnalytics::Initialize();
        PrefsManager::SetGameMode(mode);
        // The scope lasts until Make returns, so every reference below is assigned before it
        // closes. New wiring belongs before the return.
        BuildScope scope;
        ui = ctx.Create("UI")->AddComponent<UiManager>();
        ui->AdBrakSecreen = Hidden("AdBrakSecreen");
        r = ctx.Create("Reminder")->AddComponent<MissionReminder>();
        r->missions = std::move(missions);
        r->MissionReminderPanel = Hidden("Panel");
        r->panelText = ctx.Create("Title")->AddComponent<Text>();
        r->ReminderFiller = ctx.Create("Bar")->AddComponent<Image>();
        r->ReminderCountDown = ctx.Create("Caption")->AddComponent<Text>();
        r->CountdownImage = Hidden("Countdown");
        r->CountdownText = ctx.Create("CountdownText")->AddComponent<Text>();
        ui->Missionreminder = r;
        return r;
    }
    GameObject* Hidden(const char* name) {
        GameObject* go = ctx.Create(name);
        // The panels start inactive, so Offering, Counting and Covered are false until something
        // turns them on.
        go->SetActive(false);
        return go;
    }
    // Runs until `t` seconds of game time have passed since the reminder was made.
    void Until(double t) {
        while (Time::timeAsDouble + 1e-6 < t) ctx.Frames(1);
    }
    bool Offering() const { return r->MissionReminderPanel.get()->activeSelf(); }
    bool Counting() const { return r->CountdownImage.get()->activeSelf(); }
    bool Covered() const { return ui->AdBrakSecreen.get()->activeSelf(); }
    std::string Title() const { return r->panelText.get()->text; }
    std::string Caption() const { return r->ReminderCountDown.get()->text; }
    // The captions shown while the bar runs, each once, in order.
    std::vector<std::string> Captions(double until) {
        std::vector<std::string> seen;
        while (Time::timeAsDouble < until) {
            ctx.Frames(1);
            // A caption stays up for many frames, so it is stored only when it differs from the
            // last one stored.
            if (seen.empty() || seen.back() != Caption()) seen.push_back(Caption());
        }
        return seen;
    }
    static std::vector<std::string> CountDown(const std::string& lead) {
        std::vector<std::string> out;
        for (int n = 10; n >= 1; --n) out.push_back(lead + std::to_string(n) + " SECONDS");
        // The last caption ends in a space after SECONDS. Captions are compared exactly, so the
        // space has to stay.
        out.push_back(lead + "0 SECONDS ");
        return out;
    }

    // Both are null until Make runs, and the helpers above use them without a check.
    UiManager* ui = nullptr;
    MissionReminder* r = nullptr;
};

// A fresh store: offers go in turn from missions[1]; given up, the next comes
// a period after the bar ran out.
TEST_F(Reminder, OffersComeInTurnAndGiveUpWhenTheBarRunsOut) {
    Make(PrefsManager::OpenWorld);
    // The period is 90 seconds here, and the checks stand 0.05 s on either side of it.
    Until(89.95);
    EXPECT_FALSE(Offering());
    Until(90.05);
    ASSERT_TRUE(Offering());
    EXPECT_EQ(Title(), "CHALLENGE LEVEL");
    // The default of -1 tells a key that was never saved from a saved index of 0.
    EXPECT_EQ(Prefs::GetInt("missionindex", -1), 1);
    // The bar runs from 90 to 100 seconds. Reading on to 100.1 catches the closing caption for
    // zero as well.
    EXPECT_EQ(Captions(100.1), CountDown("AUTO GIVE UP IN "));
    EXPECT_FALSE(Offering());
    EXPECT_EQ(r->ReminderFiller.get()->fillAmount, 0);
    EXPECT_TRUE(ctx.log().Contains("missoutAuto"));
    EXPECT_FALSE(Covered()) << "no advert ready: no cover";
    // The next period counts from the end of the bar: 100 + 90 = 190, not 90 + 90 = 180.
    Until(189.95);
    EXPECT_FALSE(Offering());
    Until(190.05);
    ASSERT_TRUE(Offering());
    // After index 1 of a list of two, the turn wraps round to index 0.
    EXPECT_EQ(Title(), "DEMOLISH LEVEL");
    EXPECT_EQ(Prefs::GetInt("missionindex", -1), 0);
}

TEST_F(Reminder, AnAutoAcceptedChallengeStartsTwoSecondsAfterTheBar) {
    GameManager::AutoAcceptMission = true;
    Make(PrefsManager::OpenWorld);
    Until(90.05);
    ASSERT_TRUE(Offering());
    EXPECT_EQ(Captions(100.05), CountDown("AUTO ACCEPT IN "));
    EXPECT_FALSE(Offering());
    EXPECT_TRUE(Covered());
    // The bar ends at 100 and the mission starts at 102. Until then the mode is unchanged while
    // the cover is already up.
    Until(101.95);
    EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::OpenWorld);
    Until(102.1);
    EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::CareerMode);
    EXPECT_EQ(PrefsManager::fromOpenWorld(), 1);
    EXPECT_NE(Events::Find("gameanalytics", "OpenWorldCareer_Start_Level_1"), nullptr);
    EXPECT_FALSE(Covered()) << "no advert came up, so nothing keeps the cover";
}

TEST_F(Reminder, AOneMissionListAlwaysOffersIt) {
    Make(PrefsManager::OpenWorld, {MissionType::Demolish});
    // Offers come 100 seconds apart: ten for the bar, then a period of 90. With one entry the
    // index has to stay at 0, although a list of two starts at 1.
    for (double at : {90.05, 190.05, 290.05}) {
        Until(at);
        ASSERT_TRUE(Offering()) << at;
        EXPECT_EQ(Title(), "DEMOLISH LEVEL");
        EXPECT_EQ(Prefs::GetInt("missionindex", -1), 0);
    }
}

// With offers off every period is an advert break: the countdown takes the
// last ten seconds of it.
TEST_F(Reminder, OffersOffGiveAnAdvertCountdownEveryPeriod) {
    GameManager::MissionReminder = false;
    Make(PrefsManager::OpenWorld);
    // The countdown lies inside the period, so breaks come every 90 seconds: 90 - 10 = 80, then
    // 180 - 10 = 170.
    for (double start : {80.0, 170.0}) {
        Until(start - 0.05);
        EXPECT_FALSE(Counting()) << start;
        for (int n = 10; n >= 1; --n) {
            // Each number is read 0.05 s into its second. For n = 7 in the first break that is 80
            // + 3 + 0.05 = 83.05.
            Until(start + (10 - n) + 0.05);
            ASSERT_TRUE(Counting()) << start;
            EXPECT_EQ(r->CountdownText.get()->text, "AD IN " + std::to_string(n));
        }
        Until(start + 10.05);
        EXPECT_FALSE(Counting());
    }
    EXPECT_FALSE(Offering()) << "no offer ever";
}

// One remote setting and what should follow from it. `interval` is in seconds, and `warns` tells
// whether the log should report the fallback to 90.
struct PeriodRow {
    const char* id;
    float interval;
    bool offers;
    double first;  // the first offer, or the first countdown
    bool warns;
};

class Periods : public Reminder, public ::testing::WithParamInterface<PeriodRow> {};

TEST_P(Periods, ComeFromTheRemoteIntervalOrNinetySeconds) {
    const PeriodRow& row = GetParam();
    GameManager::reminderInterval = row.interval;
    GameManager::MissionReminder = row.offers;
    Make(PrefsManager::OpenWorld);
    // With offers on the offer panel is the sign that a period is over. With offers off it is the
    // advert countdown, which shows ten seconds earlier.
    auto due = [this, &row] { return row.offers ? Offering() : Counting(); };
    Until(row.first - 0.05);
    EXPECT_FALSE(due());
    Until(row.first + 0.05);
    EXPECT_TRUE(due());
    EXPECT_EQ(ctx.log().Count("every 90 s instead"), row.warns ? 1 : 0);
}

// With offers off the first time is the period less ten: 30 gives 20, and the fallback of 90 gives
// 80. An interval of 10 is replaced just as zero is.
INSTANTIATE_TEST_SUITE_P(Remote, Periods,
                         ::testing::Values(PeriodRow{"Thirty", 30, true, 30, false},
                                           PeriodRow{"ThirtyOffersOff", 30, false, 20, false},
                                           PeriodRow{"ZeroFallsBack", 0, true, 90, true},
                                           PeriodRow{"ZeroOffersOffFallsBack", 0, false, 80, true},
                                           PeriodRow{"TenFallsBack", 10, false, 80, true}),
                         [](const ::testing::TestParamInfo<PeriodRow>& info) {
                             // The id becomes part of the test's name, so it must be unique and
                             // hold only letters, digits or underscores.
                             return std::string(info.param.id);
                         });

// Only the open world and the arena remind; the arena offers even with offers off.
TEST_F(Reminder, OnlyTheOpenWorldAndTheArenaRemind) {
    struct {
        const char* mode;
        bool reminds;
    } rows[] = {{"OpenWorldMode", true},
                {"ArenaMode", true},
                {"CareerMode", false},
                {"DemolitionMode", false},
                {"free", false}};
    GameManager::MissionReminder = false;
    for (const auto& row : rows) {
        Engine::Reset();
        Make(row.mode);
        // 200 seconds is more than two periods of 90, so a mode that reminds has had time to show
        // it.
        Until(Time::timeAsDouble + 200);
        // Any one sign is enough, because at the moment of the check the panel or the countdown
        // may be closed while the next call is still pending.
        EXPECT_EQ(r->IsInvoking() || Offering() || Counting() || ctx.log().Contains("missoutAuto"),
                  row.reminds)
            << row.mode;
        if (std::string(row.mode) == "ArenaMode") {
            EXPECT_TRUE(r->ShowMissionReminder);
        }
        // Text left by this row would otherwise count as a sign of reminding in the next one.
        ctx.log().Clear();
    }
}

TEST_F(Reminder, APauseHoldsTheTimerAndTheBar) {
    Make(PrefsManager::OpenWorld);
    Until(50);
    Time::timeScale = 0;
    ctx.Seconds(30);
    // The scale has to be back at 1 before Until is called. Until waits for game time, which
    // stands still at 0, so its loop would never end.
    Time::timeScale = 1;
    Until(89.95);
    EXPECT_FALSE(Offering());
    Until(90.05);
    ASSERT_TRUE(Offering());
    Time::timeScale = 0;
    // Twenty seconds is twice the length of the bar, so a bar that ignored the pause would have
    // closed by now.
    ctx.Seconds(20);
    EXPECT_TRUE(Offering()) << "the bar waits too";
    EXPECT_EQ(Caption(), "AUTO GIVE UP IN 10 SECONDS");
    Time::timeScale = 1;
    Until(100.1);
    EXPECT_FALSE(Offering());
}

// Taken or given up by hand, the bar's own end does nothing more.
TEST_F(Reminder, AnOfferDecidedByHandEndsItsBar) {
    struct {
        const char* id;
        bool accept;
        bool autoAccept;
    } rows[] = {{"given up", false, false}, {"accepted", true, true}, {"accepted, no auto", true, false}};
    for (const auto& row : rows) {
        Engine::Reset();
        GameManager::AutoAcceptMission = row.autoAccept;
        Make(PrefsManager::OpenWorld);
        // Drops whatever was reported while the scene was built, so that the count below holds
        // only what the decision causes.
        Events::Clear();
        Until(93);
        ASSERT_TRUE(Offering()) << row.id;
        if (row.accept)
            r->OnClickAccept();
        else
            r->OnclickMissout();
        EXPECT_FALSE(Offering()) << row.id;
        // The bar would have run out at 100, so by 110 a second decision would have shown itself.
        Until(110);
        EXPECT_FALSE(ctx.log().Contains("missoutAuto")) << row.id;
        int starts = 0;
        // A started mission sends one event to this service, so a bar that accepted again after
        // the click would make it two.
        for (const EventRecord& e : Events::All()) starts += e.service == "gameanalytics" ? 1 : 0;
        EXPECT_EQ(starts, row.accept ? 1 : 0) << row.id << ": one mission started";
        if (!row.accept) {
            // Given up at 93, the next offer is due at 93 + 90 = 183.
            Until(182.95);
            EXPECT_FALSE(Offering());
            Until(183.05);
            EXPECT_TRUE(Offering()) << "a period after it was given up";
        }
        ctx.log().Clear();
    }
}

// An accepted offer that starts nothing lifts the cover and keeps reminding.
TEST_F(Reminder, AnAcceptedOfferThatStartsNothingKeepsReminding) {
    Make(PrefsManager::OpenWorld, {MissionType::Collectable, MissionType::Parking});
    Until(90.05);
    ASSERT_TRUE(Offering());
    EXPECT_EQ(Title(), "Play Parking Level");
    r->OnClickAccept();
    EXPECT_TRUE(Covered());
    Until(92.05);
    EXPECT_FALSE(Covered());
    EXPECT_EQ(PrefsManager::GetGameMode(), PrefsManager::OpenWorld) << "nothing started";
    // The new period starts when the cover lifts, not at the click: 92.05 + 90 = 182.05.
    Until(182.0);
    EXPECT_FALSE(Offering());
    Until(182.1);
    EXPECT_TRUE(Offering());
    EXPECT_EQ(Title(), "Play Collectable Level");
}

TEST_F(Reminder, StoppedDuringAMissionAndResumedAfterIt) {
    Make(PrefsManager::OpenWorld);
    Until(95);
    ASSERT_TRUE(Offering());
    r->StopReminder(true);
    EXPECT_FALSE(Offering());
    Until(300);
    EXPECT_FALSE(Offering());
    EXPECT_FALSE(ctx.log().Contains("missoutAuto")) << "the bar stopped with the panel";
    r->StopReminder(false);
    // Resuming starts a whole new period, 300 + 90 = 390, and does not use up what was left of the
    // old one.
    Until(389.95);
    EXPECT_FALSE(Offering());
    Until(390.05);
    EXPECT_TRUE(Offering());
}

TEST_F(Reminder, AFailedLevelOrNothingToOfferEndsReminders) {
    struct {
        const char* id;
        bool failed;
        std::vector<MissionType> missions;
        const char* log;
    } rows[] = {{"failed level", true, {MissionType::Demolish}, ""},
                {"empty list", false, {}, "no missions to offer"}};
    for (const auto& row : rows) {
        Engine::Reset();
        Make(PrefsManager::OpenWorld, row.missions);
        ui->isLevelFailed = row.failed;
        Until(Time::timeAsDouble + 300);
        EXPECT_FALSE(Offering()) << row.id;
        // No pending call means that the timer itself has ended, not just that the panel is
        // hidden.
        EXPECT_FALSE(r->IsInvoking()) << row.id;
        // An empty string marks a row that expects no particular log text.
        if (*row.log) {
            EXPECT_EQ(ctx.log().Count(row.log), 1) << row.id;
        }
    }
}
}  // namespace

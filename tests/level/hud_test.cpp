// The gameplay HUD: coin counter, odometer targets, maps, phone, and the two
// challenge panels with their countdowns.
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "driving/NewSpeedometer.h"
#include "driving/TVX_CarController.h"
#include "level/LevelManager.h"
#include "level/OWMissionComplete.h"
#include "level/UiManager.h"
#include "platform/Animation.h"
#include "platform/GameObject.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "platform/minimap/MinimapCamera.h"
#include "platform/minimap/MinimapRenderer.h"
#include "platform/services/Events.h"
#include "services/Firebasecall.h"
#include "tests/support/TestContext.h"

namespace {
// An unset reference counts as inactive, so a widget that was not wired fails a check instead of
// crashing it. Only the object's own flag is read, not whether its parents are on.
bool Active(const Ref<GameObject>& go) { return go.get() && go.get()->activeSelf(); }
// The marker for an unset reference differs from the texts expected here, so a missing label shows
// up as a failed comparison.
std::string TextOf(const Ref<Text>& t) { return t.get() ? t.get()->text : "<none>"; }

// Keeps the order of the event log, so comparing the result with an expected list checks number,
// names and order at once.
std::vector<std::string> FirebaseEvents() {
    std::vector<std::string> names;
    for (const auto& r : Events::All())
        if (r.service == "firebase") names.push_back(r.name);
    return names;
}
}  // namespace

// Fixture with one UiManager wired by hand to just the widgets these tests read. Tests call its
// methods directly, move time through ctx, and then read label texts, fill amounts, active flags
// and stored preferences. The LevelManager serves as a plain holder of mission state that the UI
// reads and writes.
class Hud : public EngineTest {
protected:
    void SetUp() override {
        PrefsManager::SetPrivacyPolicy(1);  // the player accepted: reports go out
        auto* fb = ctx.Create("Firebase")->AddComponent<Firebasecall>();
        fb->firebaseInitialized = true;
        Firebasecall::Instance = fb;

        auto* lmGo = ctx.Create("LevelManager");
        lmGo->SetActive(false);  // held only: its level building stays out of these tests
        lm = lmGo->AddComponent<LevelManager>();
        LevelManager::instance = lm;
        lm->AllMissionTriggers = ctx.Create("MissionTriggers");

        auto* go = ctx.Create("UI");
        ui = go->AddComponent<UiManager>();
        Transform* t = go->transform();
        // Takes the transform by value because it is a local pointer of SetUp; the new object
        // becomes a child of the UI.
        auto text = [t](const char* name) { return GameObject::Create(name, t)->AddComponent<Text>(); };
        // Panels start switched off, so a later check that one is on proves that the call under
        // test showed it.
        auto hidden = [t](const char* name) {
            auto* o = GameObject::Create(name, t);
            o->SetActive(false);
            return o;
        };
        ui->CoinsText = text("Coins");
        ui->DistanceText = text("Distance");
        ui->HuntinChallengepanel = hidden("HuntingPanel");
        ui->HuntingPropCountText = text("HuntingScore");
        ui->HuntingCountFiller = GameObject::Create("HuntingFill", t)->AddComponent<Image>();
        ui->Huntingtimer = text("HuntingTimer");
        ui->ContainerChallengePanel = hidden("ContainerPanel");
        ui->ContaineChallenegeDistanceBar = GameObject::Create("ContainerBar", t)->AddComponent<Image>();
        ui->ContaineChallenegeTime = text("ContainerTimer");
        ui->MissionFailPanel = hidden("MissionFailPanel");
        ui->loading = hidden("loading");
        auto* mission = hidden("OwMissionCompPanel")->AddComponent<OWMissionComplete>();
        ui->OwMissionCompPanel = mission;
        // One frame lets the new components run their start-up before a test begins. Whatever that
        // reports is then cleared, so event checks see just what the test itself caused.
        ctx.Frames(1);
        Events::Clear();
    }

    LevelManager* lm = nullptr;
    UiManager* ui = nullptr;
};

// Below 1000 the balance is shown as it is; from there on it is cut to three significant digits
// with a suffix. So 12000 + 345 is stored as 12345 but shown as 12.3K, and 999000 + 1000 gives
// exactly 1.00M.
TEST_F(Hud, TheCoinCounterAddsAndShowsTheBalanceWithItsSuffix) {
    const struct {
        int start, add;
        int gold;
        const char* shown;
    } rows[] = {
        {0, 0, 0, "0"},
        {999, 0, 999, "999"},
        {1000, 234, 1234, "1.23K"},
        {12000, 345, 12345, "12.3K"},
        {999000, 1000, 1000000, "1.00M"},
    };
    for (const auto& row : rows) {
        // Each row writes its own starting balance, so the rows do not build on one another.
        PrefsManager::SetCurrentGold(row.start);
        ui->UpdateCoins(row.add);
        EXPECT_EQ(PrefsManager::CurrentGold(), row.gold) << row.start << " + " << row.add;
        EXPECT_EQ(TextOf(ui->CoinsText), row.shown) << row.start << " + " << row.add;
    }
}

// Targets 5, 10 and 20 km: each is reported once, in order, and the last one
// ends the targets for good.
TEST_F(Hud, DistanceTargetsAreReportedOnceEachAndTheLastEndsThem) {
    ui->targetDistances = {5, 10, 20};
    PrefsManager::SetNextTarget_(0);
    ui->checkTarget();
    // Text and target use different precision: 4.999 km is shown rounded as 5.00 KM but has not
    // reached the 5 km target, so nothing is reported and the index stays 0. Reaching the distance
    // exactly is enough, as 5.0 moves the index to 1. At 20 km the index stays at 2, the last
    // entry, and the all-unlocked flag becomes 1 instead; that flag is what keeps 40 km silent.
    const struct {
        float km;
        const char* text;
        std::vector<std::string> events;  // since the previous row
        int nextTarget, allUnlocked;
    } rows[] = {
        {4.999f, "5.00 KM", {}, 0, 0},
        {5.0f, "5.00 KM", {"Distance_Covered_5"}, 1, 0},
        {7.25f, "7.25 KM", {}, 1, 0},
        {10.5f, "10.50 KM", {"Distance_Covered_10"}, 2, 0},
        {20.0f, "20.00 KM", {"Distance_Covered_20"}, 2, 1},
        {40.0f, "40.00 KM", {}, 2, 1},
    };
    for (const auto& row : rows) {
        // Cleared per row so that a target reported by an earlier row cannot hide a repeated or
        // missing report in this one.
        Events::Clear();
        ui->UpdateDistanceTxt(row.km);
        EXPECT_EQ(TextOf(ui->DistanceText), row.text) << row.km;
        EXPECT_EQ(FirebaseEvents(), row.events) << row.km;
        EXPECT_EQ(PrefsManager::NextTarget_(), row.nextTarget) << row.km;
        EXPECT_EQ(PrefsManager::AllCarsUnlock_(), row.allUnlocked) << row.km;
    }
}

// Covers what the whole-number list above leaves out: a target with a decimal, an empty list, and
// a stored index that no longer fits the list.
TEST_F(Hud, DistanceTargetsTextsAndEdgeCases) {
    // A fractional target keeps its shortest text, with the '.' the analytics
    // service refuses made '_'; the progress event goes along.
    ui->targetDistances = {2.5f, 3};
    // The distance equals the first target exactly, which counts as reached.
    ui->UpdateDistanceTxt(2.5f);
    EXPECT_EQ(FirebaseEvents(), std::vector<std::string>{"Distance_Covered_2_5"});
    int progress = 0;
    // The progress event goes to a different service from the distance event, so it is counted by
    // service and not by name.
    for (const auto& r : Events::All()) progress += r.service == "appmetrica" ? 1 : 0;
    EXPECT_EQ(progress, 1);

    // No targets, or a stored index past the list: only the text changes.
    for (int stored : {0, 7}) {
        Events::Clear();
        // Stored index 0 is paired with an empty list and 7 with a list of two. The 100 km driven
        // below would pass both of those targets, so the silence comes from the index check and
        // not from a distance that is too short.
        ui->targetDistances = stored == 0 ? std::vector<float>{} : std::vector<float>{1, 2};
        PrefsManager::SetNextTarget_(stored);
        ui->checkTarget();
        ui->UpdateDistanceTxt(100);
        EXPECT_EQ(TextOf(ui->DistanceText), "100.00 KM");
        EXPECT_TRUE(FirebaseEvents().empty()) << stored;
    }
}

// UpdateCar has to hand the new car to two places: the controller itself to the gauge, and its
// transform to the map camera as the target to follow. Gauge and car are switched off and no frame
// is stepped after the call, so the references checked are those that UpdateCar set.
TEST_F(Hud, TheSpeedometerAndTheMapFollowTheNewCar) {
    auto* gauge = ctx.Create("Speedometer")->AddComponent<NewSpeedometer>();
    gauge->enabled = false;
    ui->Speedometer = gauge;
    auto* carGo = ctx.Create("Car");
    carGo->SetActive(false);
    auto* car = carGo->AddComponent<TVX_CarController>();
    auto* mini = ctx.Create("mini")->AddComponent<MinimapCamera>();
    ui->minimapCamera = mini;
    ui->UpdateCar(car);
    EXPECT_EQ(gauge->carController.get(), car);
    EXPECT_EQ(mini->target.get(), car->transform());
}

// ---------------------------------------------------------------- maps

TEST_F(Hud, TheMapsShowTheDrivingCamerasOrTheCharacterCameraWhileWalking) {
    // Gives every camera its own object, so the checks can tell them apart by pointer.
    auto cam = [this](const char* name) { return ctx.Create(name)->AddComponent<MinimapCamera>(); };
    MinimapCamera* mini = cam("mini");
    MinimapCamera* big = cam("big");
    MinimapCamera* character = cam("character");
    MinimapCamera* arenaMini = cam("arenaMini");
    MinimapCamera* arenaBig = cam("arenaBig");
    ui->miniMapObj = ctx.Create("MiniMap")->AddComponent<MinimapRenderer>();
    ui->fullMapObj = ctx.Create("FullMap")->AddComponent<MinimapRenderer>();
    // The first two cameras of a row are the ones the corner and the full renderer must draw from;
    // the last two are one that must be running and one that must be stopped. While driving,
    // opening the full map swaps which of mini and big runs. On foot both renderers share the
    // character camera.
    const struct {
        const char* id;
        std::string mode;
        bool inCar, full;
        MinimapCamera *miniShows, *fullShows, *enabledOne, *disabledOne;
    } rows[] = {
        {"corner map while driving", PrefsManager::OpenWorld, true, false, mini, big, mini, big},
        {"full map while driving", PrefsManager::OpenWorld, true, true, mini, big, big, mini},
        {"full map while walking", PrefsManager::OpenWorld, false, true, character, character, character,
         mini},
        {"arena takes its own pair", PrefsManager::ArenaMode, true, true, arenaMini, arenaBig, arenaBig,
         arenaMini},
    };
    for (const auto& row : rows) {
        PrefsManager::SetGameMode(row.mode);
        // All five camera references are set again for each row, so a switch made on the UI by an
        // earlier row cannot leak into the next one.
        ui->minimapCamera = mini;
        ui->fullMapCamera = big;
        ui->CharacterCamera = character;
        ui->TvxMiniMapCamera = arenaMini;
        ui->TvxBigMapCamera = arenaBig;
        // Switched off first, so that finding it enabled in the walking row proves the call turned
        // it on.
        character->enabled = false;
        lm->PlayerIsInCar = row.inCar;
        if (row.full)
            ui->OpenBigMap();
        else
            ui->EnableMiniMap();
        // Exactly one of the two maps is visible at a time, hence the negated flag here and the
        // plain one below.
        EXPECT_EQ(ui->miniMapObj.get()->gameObject()->activeSelf(), !row.full) << row.id;
        EXPECT_EQ(ui->fullMapObj.get()->gameObject()->activeSelf(), row.full) << row.id;
        EXPECT_EQ(ui->miniMapObj.get()->camera.get(), row.miniShows) << row.id;
        EXPECT_EQ(ui->fullMapObj.get()->camera.get(), row.fullShows) << row.id;
        EXPECT_TRUE(row.enabledOne->enabled) << row.id;
        EXPECT_FALSE(row.disabledOne->enabled) << row.id;
    }
    // The last row left the full map open, so this checks the way back to the corner map.
    ui->CloseBigMap();
    EXPECT_TRUE(ui->miniMapObj.get()->gameObject()->activeSelf());
    EXPECT_FALSE(ui->fullMapObj.get()->gameObject()->activeSelf());
}

// ---------------------------------------------------------------- phone

TEST_F(Hud, ThePhoneButtonTogglesThePhoneAndItsClip) {
    auto* phone = ctx.Create("MobilePanel");
    phone->SetActive(false);
    auto* anim = phone->AddComponent<Animation>();
    anim->clip = AnimationClip::Named("MobilePhoneIn", 0.5f);
    anim->AddClip(anim->clip);
    // With automatic play off, a running clip below must have been started by the button and not
    // by the object becoming active.
    anim->playAutomatically = false;
    ui->MobilePanel = phone;
    ui->MobilePhoneAnim = anim;

    ui->OnclickMobileButton();
    EXPECT_EQ(ui->MobActive, 1);
    EXPECT_TRUE(phone->activeSelf());
    EXPECT_TRUE(anim->IsPlaying("MobilePhoneIn"));
    ui->OnclickMobileButton();
    EXPECT_EQ(ui->MobActive, 0);
    EXPECT_FALSE(phone->activeSelf());

    // Opens the phone a third time, since the second press closed it.
    ui->OnclickMobileButton();
    ui->OffMobile();  // hides it, still counted open
    EXPECT_FALSE(phone->activeSelf());
    EXPECT_EQ(ui->MobActive, 1);
    ui->EnableMobileAnim();
    // After this the object is hidden and the counter is 0, so the next button press would open
    // the phone again.
    ui->disableMob();
    EXPECT_FALSE(phone->activeSelf());
    EXPECT_EQ(ui->MobActive, 0);
}

// ---------------------------------------------------------------- challenges

TEST_F(Hud, TheCountdownShowsMinutesAndSecondsLeftAndEndsAtZero) {
    ui->StartHuntingChallenge(90);
    EXPECT_TRUE(Active(ui->HuntinChallengepanel));
    // No frame has been stepped since the start call, so the countdown takes its first step inside
    // that call.
    EXPECT_EQ(TextOf(ui->Huntingtimer), "01:29") << "after the first frame";
    ctx.Seconds(30.5f);
    EXPECT_EQ(TextOf(ui->Huntingtimer), "00:59");
    ctx.SetTimeScale(0);
    ctx.Seconds(10);
    EXPECT_EQ(TextOf(ui->Huntingtimer), "00:59") << "paused with the game";
    ctx.SetTimeScale(1);
    // Slightly more than the 59.5 s that are left, so the countdown has ended but the two-second
    // delay before the fail panel has barely begun.
    ctx.Seconds(59.6f);
    EXPECT_EQ(TextOf(ui->Huntingtimer), "00:00");
    // Time out: lost; 2 s later the fail panel.
    EXPECT_FALSE(Active(ui->HuntinChallengepanel));
    EXPECT_FALSE(Active(ui->MissionFailPanel));
    ctx.Seconds(2.1f);
    EXPECT_TRUE(Active(ui->MissionFailPanel));
    EXPECT_EQ(PrefsManager::HuntingMissionUnlock(), 1);
}

// Points are the count times 100, so 3 of 10 reads 300/1000 and fills 0.3 of the bar. With 12 of
// 10 the text still tells the real 1200/1000 while the fill stops at 1. Reaching the total
// finishes the challenge from inside UpdateHuntingScore.
TEST_F(Hud, TheHuntingScoreFillsTheBarAndAFullScoreWinsOnce) {
    PrefsManager::SetHuntingMissionUnlock(2);
    PrefsManager::SetCurrentGold(0);
    PrefsManager::SetCurrentGems(0);
    // Turned off by hand so that the win can be seen to switch the mission triggers on again.
    lm->AllMissionTriggers.get()->SetActive(false);
    ui->StartHuntingChallenge(120);
    const struct {
        int collected, total;
        const char* text;
        float fill;
    } rows[] = {
        {0, 0, "0/0 PTC", 0},  // nothing to hunt yet: no division, no win
        {3, 10, "300/1000 PTC", 0.3f},
        {12, 10, "1200/1000 PTC", 1},  // finishes as won
    };
    for (const auto& row : rows) {
        ui->UpdateHuntingScore(row.collected, row.total);
        EXPECT_EQ(TextOf(ui->HuntingPropCountText), row.text);
        EXPECT_FLOAT_EQ(ui->HuntingCountFiller.get()->fillAmount, row.fill) << row.text;
    }
    EXPECT_EQ(PrefsManager::HuntingMissionUnlock(), 3) << "advanced at once";
    EXPECT_FALSE(Active(ui->HuntinChallengepanel));
    EXPECT_TRUE(Active(lm->AllMissionTriggers));
    ui->UpdateHuntingScore(10, 10);  // after the finish: nothing more
    // The unlock was already checked before this wait; the coins and gems are read after it. Their
    // amounts also show that the extra full score above paid nothing more.
    ctx.Seconds(2.1f);
    // Hunting level 3 won: 350 coins and 320 gems.
    EXPECT_EQ(PrefsManager::CurrentGold(), 350);
    EXPECT_EQ(PrefsManager::CurrentGems(), 320);
    EXPECT_EQ(PrefsManager::HuntingMissionUnlock(), 3);
    // The countdown stopped with the win: its time-out never fails the mission.
    ctx.Seconds(130);
    // The 130 s waited exceed the 120 s limit, so a countdown still running would have ended by
    // now and shown this panel.
    EXPECT_FALSE(Active(ui->MissionFailPanel));
    EXPECT_EQ(PrefsManager::CurrentGold(), 350);
}

// Finishing a challenge stops its own countdown only: the loading routine, the
// slow motion and the other challenge's countdown all go on.
TEST_F(Hud, FinishingAChallengeStopsOnlyItsOwnCountdown) {
    // With a menu name that leads nowhere and no GameManager in the test, the loading routine can
    // run to its end without changing the scene. Its log line is the proof that it got there.
    GameManager::Menu = "NoSuchMenu";
    ui->Home();  // starts the 5.6 s loading routine
    ui->StartContainerChallenge(60);
    ui->StartHuntingChallenge(60);
    ctx.Seconds(1);
    ui->FinishHuntingChallenge(true);
    // A full score arriving after the finish must not end the container challenge or the loading
    // routine.
    ui->UpdateHuntingScore(1, 1);
    // Now 1.5 s into a 60 s countdown: 58.5 s are left, which reads 00:58.
    ctx.Seconds(0.5f);
    EXPECT_EQ(TextOf(ui->ContaineChallenegeTime), "00:58") << "the container countdown runs on";
    ui->ContainerChallenegeFinish();
    // If it were still running, the label would have moved on to 00:57 by now.
    ctx.Seconds(1);
    EXPECT_EQ(TextOf(ui->ContaineChallenegeTime), "00:58") << "and stops with its own finish";
    // Brings the total to 6.5 s, past the 5.6 s of the loading routine.
    ctx.Seconds(4);
    // The loading routine reached its load: no GameManager here, which it says.
    EXPECT_TRUE(ctx.log().Contains("no GameManager to load NoSuchMenu"));
}

// Starting sets the flag, the panel and the level manager's current mission; finishing has to undo
// each of them, or later code would still see a container mission in progress.
TEST_F(Hud, TheContainerChallengeSetsTheMissionAndItsFinishClearsIt) {
    // Set by hand, so that finding it false later shows that the finish cleared it.
    lm->IsContainerLevelPlaying = true;
    ui->StartContainerChallenge(45);
    EXPECT_TRUE(ui->ContainerChallengeStarted);
    EXPECT_TRUE(Active(ui->ContainerChallengePanel));
    EXPECT_EQ(lm->CurrentMission, MissionType::Container);
    // As with the hunting timer, the first step comes with the start call and the fraction is
    // dropped, so 45 s reads 00:44.
    EXPECT_EQ(TextOf(ui->ContaineChallenegeTime), "00:44");
    // The argument is already a fraction from 0 to 1 and goes to the bar as it is.
    ui->CCUpdateDistance(0.4f);
    EXPECT_FLOAT_EQ(ui->ContaineChallenegeDistanceBar.get()->fillAmount, 0.4f);
    ui->ContainerChallenegeFinish();
    EXPECT_FALSE(ui->ContainerChallengeStarted);
    EXPECT_FALSE(Active(ui->ContainerChallengePanel));
    EXPECT_EQ(lm->CurrentMission, MissionType::Non);
    EXPECT_FALSE(lm->IsContainerLevelPlaying);
    // A countdown that ends after its challenge finished only shows 00:00.
    ui->StartContainerChallenge(1);
    // The flag is cleared directly because ContainerChallenegeFinish would also stop the
    // countdown, and this case needs one that runs out after its challenge has ended.
    ui->ContainerChallengeStarted = false;
    ctx.Seconds(1.5f);
    EXPECT_EQ(TextOf(ui->ContaineChallenegeTime), "00:00");
}

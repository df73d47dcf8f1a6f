// The advert service: the interstitial interval, rewarded requests and their
// stand-ins, the load retries, a request paying once, banner and rectangle,
// removed adverts, the ids, and copies brought by later scenes.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdMob_InterstitialHandler.h"
#include "ads/AdsMediatorManagerQN.h"
#include "ads/AppOpenAdLauncher.h"
#include "ads/checkInternet.h"
#include "app/Script.h"
#include "content/scenes/Common.h"
#include "level/UiManager.h"
#include "menu/MainMenuManager.h"
#include "menu/RemoveAllAdsController.h"
#include "platform/Resources.h"
#include "platform/Scene.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"
#include "platform/UI.h"
#include "tests/ads/AdsTest.h"

namespace {

// Works on a copy, because indexing can add an entry; a network or format that was never shown
// reads as 0.
int Shown(const char* network, const char* format) {
    auto counts = AdSimulation::ShownCounts();
    return counts[network][format];
}

// ---------------------------------------------------------------- the interstitial interval

struct IntervalCase {
    // Also becomes the test's name, so it may hold only letters and digits and must be unique in
    // the table.
    const char* name;
    long long threshold;  // "AdFrequency"
    float playSeconds;    // game time since the last attempt
    float pausedSeconds;  // real time spent at time scale 0 on top
    // Turned into a fill rate of 1 or 0, so that loads either always or never succeed.
    bool ready;
    bool shows;
    // Null means that neither of the two events checked may be sent.
    const char* event;  // the Firebase event of the request, if any
};
// GoogleTest finds this by its name and prints the case's title in failure messages in place of
// its raw bytes.
void PrintTo(const IntervalCase& c, std::ostream* os) { *os << c.name; }

// The first two rows sit half a second either side of the limit of 20. The paused row has 40 s of
// real time but only 10 s of play, so it fails if pauses are counted.
const IntervalCase kIntervalCases[] = {
    {"NothingBeforeTwentySecondsOfPlay", 20, 19.5f, 0, true, false, nullptr},
    {"AnAdvertAfterTwentySecondsOfPlay", 20, 20.5f, 0, true, true, "Max_Interstitial_Show"},
    {"PausedTimeDoesNotCount", 20, 10, 30, true, false, nullptr},
    {"AdFrequencyZeroShowsAtOnce", 0, 0.5f, 0, true, true, "Max_Interstitial_Show"},
    {"NothingReadyIsAMiss", 20, 21, 0, false, false, "No_Interstitial_Avaliable_Internet"},
};

class IntervalTest : public AdsTest, public ::testing::WithParamInterface<IntervalCase> {};

TEST_P(IntervalTest, ShowsOnlyOnceItsTimeHasPassedAndEveryAttemptRestartsIt) {
    const IntervalCase& c = GetParam();
    auto* ui = ctx.Create("GameplayUI")->AddComponent<UiManager>();
    auto* cover = ctx.Create("AdBreakCover");
    // The cover has to be in place before the request, as the test checks whether the request
    // leaves it up or takes it down.
    ui->AdBrakSecreen = cover;
    AdsManager::TimeDurationThreshold = c.threshold;
    AdsManager* ads = MakeAds(c.ready ? 1 : 0);
    // MakeAds has already let half a second of play go by; starting from 0 makes playSeconds the
    // exact time counted.
    ads->TimeDuration = 0;
    ctx.Seconds(c.playSeconds);
    // At time scale 0 the context still advances real time, which is what a paused game sees.
    ctx.SetTimeScale(0);
    ctx.Seconds(c.pausedSeconds);
    ctx.SetTimeScale(1);
    // Confirms the setup, so that a failure below is about the interval and not about a load that
    // went wrong.
    ASSERT_EQ(ads->IsInterstitialLoaded(), c.ready);

    ads->ShowInterstitial();
    EXPECT_EQ(OnScreenFormat(), c.shows ? "primary Interstitial" : "nothing");
    EXPECT_EQ(AdsManager::isInterstialAdPresent, c.shows);
    // Both names are checked in every case: the expected one must be sent once and the other not
    // at all.
    for (const char* e : {"Max_Interstitial_Show", "No_Interstitial_Avaliable_Internet"})
        EXPECT_EQ(Sent(e), c.event && std::string(c.event) == e ? 1 : 0) << e;
    // The cover goes whenever the request ends without an advert on screen.
    EXPECT_EQ(cover->activeSelf(), c.shows);
    // The limit must be exceeded, not just reached. The row with nothing ready counts as an
    // attempt too: 21 is more than 20, although no advert appears.
    const bool attempted = c.playSeconds > static_cast<float>(c.threshold);
    EXPECT_EQ(ads->TimeDuration == 0, attempted) << "an attempt restarts the interval, found or not";

    // Right after an attempt (no game time between) a second request finds its interval not
    // passed, an advert ready or not.
    ctx.SetTimeScale(0);
    // The advert on screen has to close before another can be asked for. The scale of 0 keeps play
    // time from building up meanwhile.
    RunOutTheAdvert();
    // The row with nothing ready needs an advert as well, so that only the interval can be the
    // reason for refusing the second request.
    AdSimulation::Primary().fillRate = 1;
    ads->LoadInterstitial();
    ctx.Seconds(0.3f);
    ASSERT_TRUE(ads->IsInterstitialLoaded());
    if (attempted) {
        // Compared with the count before, since the first request may already have shown one. The
        // row with a limit of 0 is included: with no play time in between, it must be refused as
        // well.
        const int before = Shown("primary", "Interstitial");
        ads->ShowInterstitial();
        EXPECT_EQ(Shown("primary", "Interstitial"), before);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, IntervalTest, ::testing::ValuesIn(kIntervalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- rewarded requests

struct RewardedCase {
    const char* name;
    // When false the test empties the unit id, so no video can load and an interstitial has to
    // stand in.
    bool rewardedUnit;  // the rewarded unit is configured
    double fill;
    bool offline;  // the device reports no network when the player asks
    // Network and format as OnScreenFormat joins them, or "nothing".
    const char* onScreen;
    const char* event;
    // Gold once the advert has run out. The player starts from 0, so this is the whole payment.
    int gold;
};
void PrintTo(const RewardedCase& c, std::ostream* os) { *os << c.name; }

const RewardedCase kRewardedCases[] = {
    {"AVideoPaysWhenWatched", true, 1, false, "primary Rewarded", "Max_Rewarded_Show", 10000},
    {"AnInterstitialStandsInAndPaysWhenItCloses", false, 1, false, "primary Interstitial",
     "Rewarded_Max_Interstitial_Show", 10000},
    {"NothingReadyWithTheFallBackOffPaysNothing", true, 0, false, "nothing", "No_Rewarded_Avaliable_Internet",
     0},
    {"OfflineNothingIsReady", true, 1, true, "nothing", "No_Rewarded_Avaliable_No_Internet", 0},
};

class RewardedTest : public AdsTest, public ::testing::WithParamInterface<RewardedCase> {};

TEST_P(RewardedTest, ShowsWhatIsReadyAndPaysTheRequestOnce) {
    const RewardedCase& c = GetParam();
    MainMenuManager::instance = ctx.Create("Menu")->AddComponent<MainMenuManager>();
    PrefsManager::SetCurrentGold(0);
    AdSimulation::Primary().fillRate = c.fill;
    // Built by hand and not with MakeAds, which would run half a second and load a video before
    // the unit id could be emptied.
    auto* go = ctx.Create("AdsManager");
    auto* ads = go->AddComponent<AdsManager>();
    if (!c.rewardedUnit) ads->RewardedAdUnitId.clear();
    ctx.Seconds(0.5f);
    Events::Clear();
    // Set after the loads have finished, so an advert was fetched and the missing network alone
    // makes the request fail.
    if (c.offline) Application::internetReachability = Application::Reachability::NotReachable;

    Data::AdType = 1;  // the main menu's free coins
    ads->ShowRewardedAd();
    EXPECT_EQ(OnScreenFormat(), c.onScreen);
    EXPECT_EQ(Sent(c.event), 1);
    // Stops half a second short of the advert's end, the last moment at which a payment would
    // clearly be too early.
    ctx.Seconds(static_cast<float>(AdSimulation::Primary().showSeconds) - 0.5f);
    EXPECT_EQ(PrefsManager::CurrentGold(), 0) << "nothing pays before the advert's end";
    // Runs for the full length plus the closing time again, so the advert is gone even though part
    // of it has already played.
    RunOutTheAdvert();
    EXPECT_EQ(PrefsManager::CurrentGold(), c.gold);
    EXPECT_EQ(Sent("Rewarded_MainMenuFreeGold"), c.gold ? 1 : 0);
    // The type is both the request and its pending mark: paying sets it back to 0, while a miss
    // leaves it at 1.
    EXPECT_EQ(Data::AdType, c.gold ? 0 : 1) << "a paid request is used up; one not served stays pending";
    EXPECT_FALSE(ads->RewardedGiven);
    EXPECT_EQ(Sent("Max_Interstitial_Show"), 0) << "a stand-in is not an interstitial of the interval";
}

INSTANTIATE_TEST_SUITE_P(Table, RewardedTest, ::testing::ValuesIn(kRewardedCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsTest, TwoRewardedRequestsWithinAQuarterSecondShowOneAdvert) {
    AdsManager* ads = MakeAds(0);  // nothing ready: every request that runs reports its miss
    // The first request runs and reports its miss. The second, at once, and the third, 0.2 s
    // later, fall within the guard and must leave the count at 1.
    ads->ShowRewardedAd();
    ads->ShowRewardedAd();
    ctx.Seconds(0.2f);
    ads->ShowRewardedAd();
    EXPECT_EQ(Sent("No_Rewarded_Avaliable_Internet"), 1);
    EXPECT_FALSE(ads->isShowAd);
    // Brings the total to 0.3 s, just past the 250 ms, so the next request is let through and the
    // count rises to 2.
    ctx.Seconds(0.1f);
    EXPECT_TRUE(ads->isShowAd) << "250 ms of real time";
    ads->ShowRewardedAd();
    EXPECT_EQ(Sent("No_Rewarded_Avaliable_Internet"), 2);
    // The guard runs on real time: a paused game does not hold it.
    ctx.SetTimeScale(0);
    // If the guard counted game time, isShowAd would still be false here, as no game time passes.
    ctx.Seconds(0.3f);
    EXPECT_TRUE(ads->isShowAd);
}

// Whatever reports the same video again pays nothing more: a second listener,
// a script's reward line while it plays, its own close.
TEST_F(AdsTest, ARequestPaysOnceWhateverCallbacksFollow) {
    MainMenuManager::instance = ctx.Create("Menu")->AddComponent<MainMenuManager>();
    PrefsManager::SetCurrentGold(0);
    AdsManager* ads = MakeAds(1);
    // Adds a second report of the same reward next to the game's own listener, as a doubled
    // subscription would.
    PrimaryAdNetwork::rewarded.rewardReceived.AddListener(
        [](const AdInfo&, const AdReward&) { Data::RewardedAdWatched(); });
    Data::AdType = 1;
    ads->ShowRewardedAd();
    ASSERT_EQ(OnScreenFormat(), "primary Rewarded");
    std::vector<ScriptLine> lines;
    std::string error;
    ASSERT_TRUE(ParseScript(R"({"at": 0, "reward": true})", lines, error)) << error;
    // The line is due at 0 and the present time is later, so this single call runs it while the
    // video is still playing.
    ScriptPlayer(lines).BeforeFrame(Time::realtimeAsDouble);
    EXPECT_EQ(PrefsManager::CurrentGold(), 10000) << "the reward line pays the pending request";
    // Now the video's own reward, the extra listener and the close follow, with the request
    // already paid. The gold must stay at 10000.
    RunOutTheAdvert();
    EXPECT_EQ(PrefsManager::CurrentGold(), 10000);
    EXPECT_EQ(Sent("Rewarded_MainMenuFreeGold"), 1);
    EXPECT_EQ(Data::rewardsPaid, 1);
}

// ---------------------------------------------------------------- loads and retries

// Loads that keep failing wait 2, 4, 8 ... s of game time, and never more than 64 s.
TEST_F(AdsTest, FailedLoadsRetryAfterDoublingWaitsUpToAMinute) {
    std::vector<double> failures;
    PrimaryAdNetwork::interstitial.loadFailed.AddListener(
        [&](const std::string&, const AdError&) { failures.push_back(Time::timeAsDouble); });
    // Without a load delay, the gap between two failures is the retry wait alone.
    AdSimulation::Primary().loadDelay = 0;
    AdsManager* ads = MakeAds(0);
    // The nine waits checked add up to 318 s, so 400 s leaves room. The small step of 0.05 s keeps
    // the measured times close to the real ones.
    ctx.Seconds(400, 0.05f);
    // Nine gaps need ten failures; the loop below reads up to failures[9].
    ASSERT_GE(failures.size(), 10u);
    const double expected[] = {2, 4, 8, 16, 32, 64, 64, 64, 64};
    // The tolerance of 0.11 allows for about two steps of 0.05 s, as a retry can only happen on a
    // frame.
    for (size_t i = 0; i < std::size(expected); ++i)
        EXPECT_NEAR(failures[i + 1] - failures[i], expected[i], 0.11) << "after failure " << i + 1;
    EXPECT_EQ(ads->interstitialRetryAttempt, static_cast<int>(failures.size()));
    struct Row {
        int attempt;
        float wait;
    };
    // Attempt 1 waits 2 s and attempt 6 reaches 64. The huge counts check that the doubling is
    // capped before it can overflow.
    for (Row r : {Row{1, 2}, Row{6, 64}, Row{7, 64}, Row{31, 64}, Row{1 << 30, 64},
                  Row{std::numeric_limits<int>::max(), 64}})
        EXPECT_EQ(AdsManager::RetryDelay(r.attempt), r.wait) << r.attempt;
    // A load that fills starts the count again.
    AdSimulation::Primary().fillRate = 1;
    // Longer than the longest wait of 64 s, so a retry is sure to fall within it and be filled.
    ctx.Seconds(70, 0.05f);
    EXPECT_EQ(ads->interstitialRetryAttempt, 0);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
}

// ---------------------------------------------------------------- banner and rectangle

TEST_F(AdsTest, TheBannerAndRectangleShowAndHideWithTheirFlagsAndPayEachShowing) {
    AdsManager* ads = MakeAds(1);
    // Looks the view up again on each call, so every check sees its present state.
    auto banner = [&] { return PrimaryAdNetwork::BannerView(ads->BannerAdUnitId); };
    auto rect = [&] { return PrimaryAdNetwork::MRecView(ads->MRecAdUnitId); };
    ASSERT_TRUE(banner() && rect());
    EXPECT_EQ(banner()->position, AdViewPosition::BottomCenter);
    EXPECT_EQ(banner()->extraParameters.at("adaptive_banner"), "true");
    // The banner's background must be fully transparent.
    EXPECT_EQ(banner()->background.a, 0);
    EXPECT_EQ(rect()->position, AdViewPosition::TopLeft);
    EXPECT_FALSE(banner()->visible) << "not before ShowBanner";

    ads->ShowBanner();
    ads->ShowMRecAdBanner();
    ctx.Frames(1);
    EXPECT_TRUE(AdsManager::isBannerAdPresent && AdsManager::isRectBannerAdPresent);
    EXPECT_TRUE(banner()->onScreen && rect()->onScreen);
    int impressions = 0;
    // Counts impressions from whichever service recorded them; two views on screen must give two
    // in total.
    for (const auto& e : Events::All()) impressions += e.name == "ad_impression";
    EXPECT_EQ(impressions, 2);

    // The app-open hides leave the flags set; the plain hides clear them.
    ads->HideBannerAppOpen();
    ads->HideMRecAdBannerAppOpen();
    EXPECT_TRUE(AdsManager::isBannerAdPresent && AdsManager::isRectBannerAdPresent);
    EXPECT_FALSE(banner()->visible || rect()->visible);
    // Brought back so that the plain hide starts from a visible banner. The rectangle is still
    // hidden, and its plain hide has only the flag left to clear.
    ads->ShowBanner();
    ads->HideBanner();
    ads->HideMRecAdBanner();
    EXPECT_FALSE(AdsManager::isBannerAdPresent || AdsManager::isRectBannerAdPresent);
    EXPECT_FALSE(banner()->visible);
}

// The menu asks for the banner before the network is up: it shows once it is created.
TEST_F(AdsTest, ABannerAskedForBeforeTheNetworkIsUpShowsOnceItIsThere) {
    AdSimulation::Primary().fillRate = 1;
    // MakeAds is not used, because it would bring the network up before the banner is asked for.
    auto* ads = ctx.Create("AdsManager")->AddComponent<AdsManager>();
    ads->ShowBanner();
    EXPECT_TRUE(AdsManager::isBannerAdPresent);
    EXPECT_FALSE(ctx.log().Contains("was created")) << "nothing asked of a view that does not exist yet";
    // Ample for the simulated start of 0.05 s and load of 0.1 s.
    ctx.Seconds(0.5f);
    auto view = PrimaryAdNetwork::BannerView(ads->BannerAdUnitId);
    ASSERT_TRUE(view);
    EXPECT_TRUE(view->onScreen);
}

// ---------------------------------------------------------------- removed adverts

// With the adverts removed only what the player asks for shows.
TEST_F(AdsTest, RemovedAdvertsLeaveOnlyTheRewardedVideosThePlayerAsksFor) {
    // Stored before the advert service is built, so it starts up with the adverts already removed.
    PrefsManager::SetRemoveAds(1);
    MainMenuManager::instance = ctx.Create("Menu")->AddComponent<MainMenuManager>();
    // With no interval to wait for and every load filled, the removal is the only thing left that
    // can hold the interstitial back.
    AdsManager::TimeDurationThreshold = 0;
    AdsManager* ads = MakeAds(1);
    ctx.Seconds(1);
    EXPECT_FALSE(ads->IsInterstitialLoaded()) << "so no advert-break countdown offers one";
    ads->ShowInterstitial();
    ads->ShowBanner();
    ads->ShowMRecAdBanner();
    ctx.Frames(1);
    EXPECT_EQ(OnScreenFormat(), "nothing");
    EXPECT_FALSE(AdsManager::isBannerAdPresent || AdsManager::isRectBannerAdPresent);
    // The view exists all the same, as the dereference requires; it just must not be visible.
    EXPECT_FALSE(PrimaryAdNetwork::BannerView(ads->BannerAdUnitId)->visible);
    Data::AdType = 1;
    ads->ShowRewardedAd();
    EXPECT_EQ(OnScreenFormat(), "primary Rewarded");
}

// The award of no adverts takes off the banner and rectangle already up.
TEST_F(AdsTest, TheNoAdvertsAwardTakesOffTheBannerAndRectangleOnScreen) {
    AdsManager* ads = MakeAds(1);
    RemoveAllAdsController* promo = nullptr;
    {
        BuildScope scope;
        promo = ctx.Create("RemoveAllAdsPromo")->AddComponent<RemoveAllAdsController>();
        // With one video to watch, the single reward reported below is enough for the award.
        promo->totalVidsToWatch = 1;
    }
    ads->ShowBanner();
    ads->ShowMRecAdBanner();
    ctx.Frames(1);
    ASSERT_TRUE(PrimaryAdNetwork::BannerView(ads->BannerAdUnitId)->onScreen);
    Data::AdType = 17;
    // Reported directly, with no video on screen, so the banner and rectangle can only go because
    // of the award.
    Data::RewardedAdWatched();
    ctx.Frames(1);
    EXPECT_EQ(PrefsManager::RemoveAds(), 1);
    EXPECT_FALSE(AdsManager::isBannerAdPresent || AdsManager::isRectBannerAdPresent);
    EXPECT_FALSE(PrimaryAdNetwork::BannerView(ads->BannerAdUnitId)->onScreen);
    EXPECT_FALSE(PrimaryAdNetwork::MRecView(ads->MRecAdUnitId)->onScreen);
    ads->ShowBanner();  // a screen asking again
    ctx.Frames(1);
    EXPECT_FALSE(PrimaryAdNetwork::BannerView(ads->BannerAdUnitId)->onScreen);
}

// ---------------------------------------------------------------- ids and consent

TEST_F(AdsTest, UnconfiguredIdsLeaveTheirFormatOffWithOneLineAndNoIdOrKeyIsLogged) {
    AdSimulation::Primary().fillRate = 1;
    auto* ads = ctx.Create("AdsManager")->AddComponent<AdsManager>();
    // Text left from a template and an empty id must both count as not configured. They are set
    // before the first frame, so the service starts with them.
    ads->BannerAdUnitId = "ENTER_BANNER_AD_UNIT_ID_HERE";
    ads->MRecAdUnitId.clear();
    // Copies of the real texts, to search the log for at the end.
    const std::string key = ads->MaxSdkKey, inter = ads->InterstitialAdUnitId,
                      rewarded = ads->RewardedAdUnitId;
    ctx.Seconds(0.5f);
    EXPECT_FALSE(PrimaryAdNetwork::BannerView("ENTER_BANNER_AD_UNIT_ID_HERE").has_value());
    EXPECT_TRUE(PrimaryAdNetwork::Views().empty());
    // Exactly one line each: the fault is reported, but not again on every attempt.
    EXPECT_EQ(ctx.log().Count("no banner unit id is configured"), 1);
    EXPECT_EQ(ctx.log().Count("no rectangle unit id is configured"), 1);
    ads->ShowBanner();
    EXPECT_FALSE(ctx.log().Contains("was created"));
    // A load failure names the unit masked; the key is never in the clear either.
    AdSimulation::Primary().fillRate = 0;
    // The calls up to the next ShowInterstitial provoke failing loads and missed shows, the kinds
    // of line most likely to name a unit.
    ads->LoadRewardedAd();
    PrimaryAdNetwork::ShowInterstitial(inter);
    ctx.Seconds(3);
    ads->ShowInterstitial();
    for (const auto& line : ctx.log().lines())
        for (const std::string& secret : {key, inter, rewarded})
            EXPECT_EQ(line.text.find(secret), std::string::npos) << line.text;
    // The masked key must be there, which shows that the start was logged and the search above did
    // not pass on an empty log.
    EXPECT_TRUE(ctx.log().Contains("primary ad network: initialised with key " + MaskId(key)));
}

TEST_F(AdsTest, WithoutAKeyThePrimaryNetworkIsNotStarted) {
    auto* keyless = ctx.Create("AdsManager")->AddComponent<AdsManager>();
    // Emptied before the first frame, since the time that follows is when the network would start.
    keyless->MaxSdkKey.clear();
    ctx.Seconds(0.5f);
    EXPECT_FALSE(PrimaryAdNetwork::IsInitialised());
    EXPECT_EQ(ctx.log().Count("no SDK key is configured"), 1);
}

TEST_F(AdsTest, NothingStartsBeforeThePrivacyPolicyIsAccepted) {
    // The fixture begins with the policy accepted, so both the consent gate and the stored answer
    // are put back to not asked.
    Consent::Reset();
    PrefsManager::SetPrivacyPolicy(0);
    AdSimulation::Primary().fillRate = 1;
    ctx.Create("AdsManager")->AddComponent<AdsManager>();
    // The simulated start takes 0.05 s, so two seconds without one means it was held back and is
    // not just slow.
    ctx.Seconds(2);
    EXPECT_FALSE(PrimaryAdNetwork::IsInitialised());
    // A refusal must hold the network back just like no answer.
    Consent::Set(ConsentState::Declined);
    ctx.Seconds(1);
    EXPECT_FALSE(PrimaryAdNetwork::IsInitialised());
    // The same object has to notice the change by itself, as nothing is rebuilt or called here.
    Consent::Set(ConsentState::Granted);
    ctx.Seconds(1);
    EXPECT_TRUE(PrimaryAdNetwork::IsInitialised());
    EXPECT_TRUE(PrimaryAdNetwork::IsRewardedAdReady(AdsManager::Insatance.get()->RewardedAdUnitId));
}

// ---------------------------------------------------------------- across scenes

// Every scene brings the advert objects along: the copies go before they
// subscribe, so one video pays once and the fall-back starts once.
TEST_F(AdsTest, CopiesBroughtByLaterScenesRemoveThemselvesFirst) {
    // The counter gives each scene an index of its own. The three share one builder, so every load
    // brings a full set of managers.
    int index = 20;
    for (const char* name : {"One", "Two", "Three"})
        SceneManager::Register(name, index++, [] { content::MakeManagers(); });
    AdSimulation::Primary().fillRate = 1;
    SceneManager::LoadSceneAsync("One");
    ctx.Frames(3);
    // Kept from the first scene, to prove later that the survivors are the first objects and not
    // replacements.
    const Ref<AdsManager> ads = AdsManager::Insatance;
    const Ref<checkInternet> check = checkInternet::instance;
    for (const char* next : {"Two", "Three"}) {
        SceneManager::LoadSceneAsync(next);
        // Gives the load and the removal of the copies a few frames before the next scene follows.
        ctx.Frames(3);
    }
    ctx.Seconds(1);
    EXPECT_EQ(AdsManager::Insatance.get(), ads.get());
    EXPECT_EQ(checkInternet::instance.get(), check.get());
    // The searches include inactive objects, so a copy that was only switched off would be counted
    // too.
    EXPECT_EQ(FindObjectsOfType<AdsManager>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<Data>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AdsMediatorManagerQN>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AppOpenAdLauncher>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<checkInternet>(true).size(), 1u);
    int panels = 0;
    // Panels have no type of their own, so they are found as images by their object's name.
    for (auto* image : FindObjectsOfType<Image>(true))
        panels += image->gameObject()->name == "NoConnectionPanel";
    EXPECT_EQ(panels, 1) << "a copy takes its own panel with it";
    EXPECT_EQ(FindObjectsOfType<AdMob_InterstitialHandler>(true).size(), 3u)
        << "the copies' handlers went too";
    // A copy that subscribed before it left would raise these counts to 2 or more.
    EXPECT_EQ(PrimaryAdNetwork::rewarded.rewardReceived.GetListenerCount(), 1);
    EXPECT_EQ(PrimaryAdNetwork::initialised.GetListenerCount(), 1);

    MainMenuManager::instance = ctx.Create("Menu")->AddComponent<MainMenuManager>();
    PrefsManager::SetCurrentGold(0);
    Data::AdType = 1;
    // Last, a real request shows that the surviving set still works: one video takes the gold from
    // 0 to 10000.
    ads.get()->ShowRewardedAd();
    RunOutTheAdvert();
    EXPECT_EQ(PrefsManager::CurrentGold(), 10000);
}

}  // namespace

// App-open adverts: the cold start's one chance during the splash, the return
// to the foreground, the banner around them, and one registration per advert.
#include <ostream>
#include <string>

#include "ads/AppOpenAdLauncher.h"
#include "ads/AppOpenAdManager.h"
#include "core/SplashScreen.h"
#include "tests/ads/AdsTest.h"

namespace {

// Shared helpers for the tests below. Time moves only when a test advances ctx, so anything set
// between two such calls is in place before the next frame. Manager() asks for the shared object
// on each call instead of keeping a pointer to it.
class AppOpenTest : public AdsTest {
protected:
    AppOpenAdManager& Manager() { return *AppOpenAdManager::Instance(); }
    void MakeLauncher() { ctx.Create("AppOpenAdLauncher")->AddComponent<AppOpenAdLauncher>(); }
    // Counts log lines, so the figure runs on until the log is cleared; tests compare it with an
    // earlier reading or clear the log first.
    int Loads() { return ctx.log().Count("fall-back ad network: app-open "); }
    static void Foreground() { FallbackAdNetwork::RaiseAppState(FallbackAdNetwork::AppState::Foreground); }
};

struct ColdStart {
    const char* name;
    double loadDelay;  // after the network's 0.5 s start
    bool shown;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// ColdStart; without it a failure would print the parameter as raw bytes.
void PrintTo(const ColdStart& c, std::ostream* os) { *os << c.name; }

// The splash bar runs 5 s: loaded at 3 s (60 %) the advert shows at once; after 100 % it is held.
const ColdStart kColdStarts[] = {
    {"LoadedAtSixtyPercentShowsAtOnce", 2.5, true},
    {"LoadedAfterTheBarIsFullIsHeld", 5.0, false},
};

class ColdStartTest : public AppOpenTest, public ::testing::WithParamInterface<ColdStart> {};

// The advert arrives at 0.5 s plus loadDelay: 0.5 + 2.5 = 3 s falls inside the 5 s bar, 0.5 + 5 =
// 5.5 s falls after it. Both rows must end with isFirstShow set, so a held advert uses up the cold
// start as well.
TEST_P(ColdStartTest, ShowsOnlyWhileTheSplashFills) {
    AdSimulation::Fallback().fillRate = 1;
    AdSimulation::Fallback().initDelay = 0.5;
    AdSimulation::Fallback().loadDelay = GetParam().loadDelay;
    ctx.Create("Splash")->AddComponent<SplashScreen>();
    MakeLauncher();
    // The extra 0.1 s leaves frames in which the finished load can be acted on.
    ctx.Seconds(static_cast<float>(0.5 + GetParam().loadDelay) + 0.1f);
    EXPECT_EQ(OnScreenFormat(), GetParam().shown ? "fallback app-open" : "nothing");
    EXPECT_TRUE(Manager().isFirstShow);
    EXPECT_EQ(Manager().ad != nullptr, true) << "shown or held, the advert is the manager's";
    if (GetParam().shown) {
        EXPECT_TRUE(Manager().isShowingAd);
        // A clock that had not started would also pass the standstill check below, hence the test
        // for a positive time first.
        EXPECT_GT(Time::timeAsDouble, 0) << "the splash stands still behind it";
        const double frozen = Time::timeAsDouble;
        ctx.Seconds(1);
        EXPECT_DOUBLE_EQ(Time::timeAsDouble, frozen);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, ColdStartTest, ::testing::ValuesIn(kColdStarts),
                         [](const auto& info) { return std::string(info.param.name); });

// One return to the foreground: the first three flags set the scene, the last three fields are
// what must follow.
struct ForegroundCase {
    const char* name;
    bool held;
    bool fullScreenUp;  // AdsManager.isInterstialAdPresent
    bool removed;       // "RemoveAds" 1
    bool shown;
    bool logged;
    // Load requests logged after the log is cleared, so the launcher's own first request does not
    // count.
    int newLoads;
};
void PrintTo(const ForegroundCase& c, std::ostream* os) { *os << c.name; }

const ForegroundCase kForegroundCases[] = {
    {"AHeldAdvertShows", true, false, false, true, true, 0},
    {"AnotherFullScreenAdvertUpIgnoresTheChangeUnlogged", true, true, false, false, false, 0},
    {"NothingHeldStartsALoad", false, false, false, false, true, 1},
    {"RemovedAdvertsShowNone", true, false, true, false, true, 0},
};

class ForegroundTest : public AppOpenTest, public ::testing::WithParamInterface<ForegroundCase> {};

TEST_P(ForegroundTest, ReturningToTheForeground) {
    const ForegroundCase& c = GetParam();
    // A fill rate of 0 makes the launcher's first load come back empty, which is how a row gets a
    // manager without an advert.
    AdSimulation::Fallback().fillRate = c.held ? 1 : 0;
    Manager().isFirstShow = true;  // the cold start is over
    MakeLauncher();
    ctx.Seconds(0.5f);
    ASSERT_EQ(Manager().ad != nullptr, c.held);
    // Set after the check above, so that neither switch can influence whether an advert was loaded
    // and held.
    PrefsManager::SetRemoveAds(c.removed ? 1 : 0);
    AdsManager::isInterstialAdPresent = c.fullScreenUp;
    const int loads = Loads();
    ctx.log().Clear();

    FallbackAdNetwork::RaiseAppState(FallbackAdNetwork::AppState::Background);
    Foreground();
    ctx.Seconds(0.3f);
    EXPECT_EQ(OnScreenFormat(), c.shown ? "fallback app-open" : "nothing");
    EXPECT_EQ(ctx.log().Contains("App State is Foreground"), c.logged);
    EXPECT_EQ(ctx.log().Contains("App State is Background"), c.logged);
    EXPECT_EQ(ctx.log().Count("fall-back ad network: app-open "), c.newLoads) << "loads since: " << loads;
}

INSTANTIATE_TEST_SUITE_P(Table, ForegroundTest, ::testing::ValuesIn(kForegroundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// The banner makes way for the advert and comes back after it; the rectangle does not.
// Shown twice before it opens, the advert still answers its close once: one new load, one banner.
TEST_F(AppOpenTest, TheBannerGoesForTheAdvertAndComesBackOnceAfterIt) {
    AdsManager* ads = MakeAds(1);
    ads->ShowBanner();
    ads->ShowMRecAdBanner();
    AdSimulation::Fallback().fillRate = 1;
    Manager().isFirstShow = true;
    MakeLauncher();
    ctx.Seconds(0.5f);
    // Returns a copy of the view's state, so each check must call it again to see later changes.
    auto banner = [&] { return *PrimaryAdNetwork::BannerView(ads->BannerAdUnitId); };
    ASSERT_TRUE(banner().onScreen);
    const int impressions = banner().impressions;

    Manager().ShowAdIfAvailable();
    Foreground();  // a second showing, asked for before the first one opened
    ctx.Frames(2);
    EXPECT_EQ(OnScreenFormat(), "fallback app-open");
    EXPECT_FALSE(banner().visible);
    EXPECT_TRUE(AdsManager::isBannerAdPresent) << "hidden for the advert, still wanted";
    EXPECT_FALSE(AdsManager::isRectBannerAdPresent);
    // Read while the advert is up, so the one extra load expected further down can only come after
    // this point, from the close.
    const int loads = Loads();
    RunOutTheAdvert();
    ctx.Seconds(0.3f);
    EXPECT_TRUE(banner().visible);
    EXPECT_EQ(banner().impressions, impressions + 1);
    EXPECT_FALSE(PrimaryAdNetwork::MRecView(ads->MRecAdUnitId)->visible) << "the rectangle stays away";
    EXPECT_EQ(Loads(), loads + 1) << "one close, one new load";
    EXPECT_FALSE(Manager().isShowingAd);
    EXPECT_NE(Manager().ad, nullptr);
    // The filter does not tell app-open revenue from that of other formats, so the check asks for
    // at least one event, not an exact number.
    int paid = 0;
    for (const auto& e : Events::All()) paid += e.kind == "revenue" && e.service == "appmetrica";
    EXPECT_GE(paid, 1);
}

TEST_F(AppOpenTest, WithoutAUnitIdNothingLoadsAndOneLineSaysSo) {
    Manager().isFirstShow = true;
    MakeLauncher();
    Manager().ID_ANDROID.clear();
    ctx.Seconds(0.5f);
    // Three returns on top of the launcher's own start give several chances to load; the message
    // must still appear once.
    for (int i = 0; i < 3; ++i) Foreground();
    ctx.Seconds(0.3f);
    EXPECT_EQ(Loads(), 0);
    EXPECT_EQ(ctx.log().Count("no app-open unit id is configured"), 1);
}

TEST_F(AppOpenTest, NothingStartsBeforeThePrivacyPolicyIsAcceptedAndACopyRemovesItself) {
    Consent::Reset();
    AdSimulation::Fallback().fillRate = 1;
    MakeLauncher();
    MakeLauncher();
    ctx.Seconds(2);
    EXPECT_FALSE(FallbackAdNetwork::IsInitialised());
    EXPECT_EQ(FindObjectsOfType<AppOpenAdLauncher>(true).size(), 1u);
    // No launcher is made after consent, so the surviving one has to notice the change by itself.
    Consent::Set(ConsentState::Granted);
    ctx.Seconds(1);
    EXPECT_TRUE(FallbackAdNetwork::IsInitialised());
    // Two listeners would handle each change of state twice.
    EXPECT_EQ(FallbackAdNetwork::appStateChanged.GetListenerCount(), 1);
}

}  // namespace

// The components panels carry: the banner made way for, the rectangle shown
// and hidden, the first fail-panel interstitial skipped once per installation,
// and the connectivity check with its panel.
#include <ostream>
#include <string>

#include "ads/Adscaller_PF.h"
#include "ads/BannerHideShow.h"
#include "ads/HideRect.h"
#include "ads/MrecBannerHandler.h"
#include "ads/checkInternet.h"
#include "platform/Engine.h"
#include "tests/ads/AdsTest.h"

namespace {

class PlacementTest : public AdsTest {
protected:
    void SetUp() override {
        AdsTest::SetUp();
        ads = MakeAds(1);
    }
    AdViewState Banner() { return *PrimaryAdNetwork::BannerView(ads->BannerAdUnitId); }
    AdViewState Rectangle() { return *PrimaryAdNetwork::MRecView(ads->MRecAdUnitId); }
    template <class T>
    GameObject* Panel(const std::string& name, bool active = false) {
        auto* go = ctx.Create(name);
        go->AddComponent<T>();
        go->SetActive(active);
        return go;
    }
    AdsManager* ads = nullptr;
};

// The pause panel closing over the driving controls leaves the banner away; it
// comes back when the last such panel goes.
TEST_F(PlacementTest, TheBannerComesBackOnlyWhenTheLastPanelItMustNotCoverCloses) {
    ads->ShowBanner();
    ctx.Frames(1);
    ASSERT_TRUE(Banner().visible);
    GameObject* controls = Panel<BannerHideShow>("CarControls");
    GameObject* pause = Panel<BannerHideShow>("PausePanel");
    controls->SetActive(true);
    EXPECT_FALSE(Banner().visible);
    pause->SetActive(true);
    pause->SetActive(false);  // Resume
    EXPECT_FALSE(Banner().visible) << "the controls are still up";
    EXPECT_FALSE(AdsManager::isBannerAdPresent);
    controls->SetActive(false);  // the level ends
    EXPECT_TRUE(Banner().visible);
    Object::Destroy(pause);
    ctx.Frames(1);
    EXPECT_TRUE(Banner().visible) << "a closed panel going with its scene changes nothing";
}

// Shown 0.4 s after its panel opens (real time: the pause panel stands the game still), gone when it closes.
TEST_F(PlacementTest, TheRectangleShowsShortlyAfterItsPanelOpensEvenWhilePaused) {
    GameObject* pause = Panel<MrecBannerHandler>("PausePanel");
    ctx.SetTimeScale(0);
    pause->SetActive(true);
    ctx.Seconds(0.3f);
    EXPECT_FALSE(Rectangle().visible);
    ctx.Seconds(0.15f);
    EXPECT_TRUE(Rectangle().visible);
    EXPECT_TRUE(AdsManager::isRectBannerAdPresent);
    pause->SetActive(false);
    EXPECT_FALSE(Rectangle().visible);
    // Closed before its 0.4 s: it never comes.
    pause->SetActive(true);
    ctx.Seconds(0.1f);
    pause->SetActive(false);
    ctx.Seconds(1);
    EXPECT_FALSE(Rectangle().visible);

    // A loading screen keeps it away, when it starts and whenever it is shown again.
    ads->ShowMRecAdBanner();
    GameObject* loading = Panel<HideRect>("Loading", true);
    EXPECT_FALSE(Rectangle().visible);
    loading->SetActive(false);
    ads->ShowMRecAdBanner();
    loading->SetActive(true);
    EXPECT_FALSE(Rectangle().visible);
}

struct SkipCase {
    const char* name;
    bool singleSkip;
    bool keyStored;  // a first skip happened before, in this run or an earlier one
    bool asks;
};
void PrintTo(const SkipCase& c, std::ostream* os) { *os << c.name; }

const SkipCase kSkipCases[] = {
    {"WithoutSingleSkipEveryPanelAsks", false, false, true},
    {"TheFirstEverIsSkipped", true, false, false},
    {"AfterTheFirstSkipEveryOneAsks", true, true, true},
};

class SkipTest : public PlacementTest, public ::testing::WithParamInterface<SkipCase> {};

TEST_P(SkipTest, AFailPanelAsksForAnInterstitialButTheVeryFirst) {
    const SkipCase& c = GetParam();
    if (c.keyStored) PrefsManager::SetSingleSkip(1);
    auto* fail = ctx.Create("FailPanel");
    fail->AddComponent<Adscaller_PF>()->SingleSkip = c.singleSkip;
    fail->SetActive(false);
    ads->TimeDuration = 1000;  // an attempt puts it back to 0
    fail->SetActive(true);
    EXPECT_EQ(ads->TimeDuration == 0, c.asks);
    EXPECT_TRUE(PrefsManager::HasSingleSkip() || !c.singleSkip);

    // The game restarted: statics and objects go, the save stays. The next panel asks.
    Engine::ResetStatics();
    Object::Destroy(fail);
    Object::Destroy(ads->gameObject());
    ctx.Frames(1);
    AdsManager* again = MakeAds(1);
    auto* next = ctx.Create("MissionFailPanel");
    next->AddComponent<Adscaller_PF>()->SingleSkip = c.singleSkip;
    next->SetActive(false);
    again->TimeDuration = 1000;
    next->SetActive(true);
    EXPECT_EQ(again->TimeDuration, 0);
}

INSTANTIATE_TEST_SUITE_P(Table, SkipTest, ::testing::ValuesIn(kSkipCases),
                         [](const auto& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the connectivity check

class ConnectivityTest : public PlacementTest {
protected:
    void SetUp() override {
        PlacementTest::SetUp();
        auto* go = ctx.Create("checkInternet");
        check = go->AddComponent<checkInternet>();
        panel = ctx.Create("NoConnectionPanel", go->transform());
        panel->SetActive(false);
        check->PanelToShow = panel;
    }
    static void Offline(bool off) {
        Application::internetReachability =
            off ? Application::Reachability::NotReachable : Application::Reachability::ViaCarrierDataNetwork;
    }
    checkInternet* check = nullptr;
    GameObject* panel = nullptr;
};

TEST_F(ConnectivityTest, OfflineIsSeenWithinTenSecondsOfRealTimeEvenWhilePaused) {
    ctx.Seconds(5.1f);
    EXPECT_EQ(check->waitTime, 10) << "online: checks every 10 s from now on";
    EXPECT_EQ(check->CurrentConnection, InternetConnection::Connected);
    ads->ShowMRecAdBanner();
    ctx.Frames(1);
    ctx.SetTimeScale(0);
    Offline(true);
    ctx.Seconds(9.9f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(check->Running) << "offline the cycle stops";
    EXPECT_EQ(check->CurrentConnection, InternetConnection::NotConnected);
    EXPECT_FALSE(Rectangle().visible) << "no rectangle over the panel";
    ctx.Seconds(30);
    EXPECT_TRUE(panel->activeSelf());

    // Retry while still offline: the panel stays and the cycle stops again after 0.1 s.
    check->Retry();
    EXPECT_TRUE(check->Running);
    EXPECT_TRUE(check->retryClicked);
    check->Retry();  // ignored while a cycle runs
    ctx.Seconds(0.15f);
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_FALSE(check->Running);
    EXPECT_FALSE(check->retryClicked);

    // Online again: a retry hides the panel within 0.1 s and the checks go on every 10 s.
    Offline(false);
    check->Retry();
    ctx.Seconds(0.15f);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_TRUE(check->Running);
    EXPECT_EQ(check->CurrentConnection, InternetConnection::Connected);
    EXPECT_FALSE(check->retryClicked);
    EXPECT_EQ(check->waitTime, 10);
}

// The first reading waits 5 s of game time; without it the state stays "connected".
TEST_F(ConnectivityTest, TheFirstReadingWaitsFiveSecondsOfPlay) {
    Offline(true);
    ctx.SetTimeScale(0);
    ctx.Seconds(8);
    EXPECT_TRUE(panel->activeSelf()) << "the panel comes with the real-time check";
    EXPECT_EQ(check->CurrentConnection, InternetConnection::NotConnected) << "set by the check itself";
    check->CurrentConnection = InternetConnection::Connected;
    ctx.SetTimeScale(1);
    ctx.Seconds(5.1f);
    EXPECT_EQ(check->CurrentConnection, InternetConnection::NotConnected);
}

}  // namespace

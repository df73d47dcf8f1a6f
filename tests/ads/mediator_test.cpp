// The fall-back mediator and its handlers: the staged start, floors, removed
// adverts, the handlers' own rules, and every callback landing on the main thread.
#include <string>
#include <thread>
#include <vector>

#include "ads/AdMob_InterstitialHandler.h"
#include "ads/AdMob_RewardedInderstitialHandler.h"
#include "ads/AdMob_RewardedVideoHandler.h"
#include "ads/AdsMediatorManagerQN.h"
#include "menu/MainMenuManager.h"
#include "platform/Engine.h"
#include "platform/Time.h"
#include "tests/ads/AdsTest.h"

namespace {

class MediatorTest : public AdsTest {
protected:
    // The mediator as the scenes hold it: three disabled handlers of each kind, named by floor.
    AdsMediatorManagerQN* MakeMediator(std::vector<std::string> inter, std::vector<std::string> rewarded,
                                       std::vector<std::string> rewardedInter) {
        auto* go = ctx.Create("AdsMediatorManagerQN");
        auto* m = go->AddComponent<AdsMediatorManagerQN>();
        m->interstitalAdUnitIds = std::move(inter);
        m->rewardAdUnitIds = std::move(rewarded);
        m->rewardInterstitialAdUnitIds = std::move(rewardedInter);
        for (const char* floor : {"High", "Medium", "Default"}) {
            auto add = [&](const std::string& kind, auto* h) {
                h->enabled = false;
                return h;
            };
            m->interHandlers.push_back(
                add("Interstitial", ctx.Create(std::string("Interstitial") + floor, go->transform())
                                        ->AddComponent<AdMob_InterstitialHandler>()));
            m->rewardedHandlers.push_back(
                add("Rewarded", ctx.Create(std::string("Rewarded") + floor, go->transform())
                                    ->AddComponent<AdMob_RewardedVideoHandler>()));
            m->RewardedInderstitialHandlers.push_back(
                add("RewardedInterstitial",
                    ctx.Create(std::string("RewardedInterstitial") + floor, go->transform())
                        ->AddComponent<AdMob_RewardedInderstitialHandler>()));
        }
        return m;
    }
    // Started and through its 10 s and the staged loads.
    AdsMediatorManagerQN* StartedMediator(double fill = 1) {
        AdSimulation::Fallback().fillRate = fill;
        auto* m =
            MakeMediator({"inter-0001", "inter-0002"}, {"rewarded-0003", "rewarded-0004"}, {"rewinter-0005"});
        m->InitializaAds();
        ctx.Seconds(12);
        Events::Clear();
        return m;
    }
    // Loads of a unit that filled (ids differ in their last four characters, which the log shows).
    int FallbackLoads(const std::string& unit) { return ctx.log().Count(MaskId(unit) + " loaded"); }
    static size_t RevenueReports() {
        size_t n = 0;
        for (const auto& e : Events::All()) n += e.kind == "revenue";
        return n;
    }
};

TEST_F(MediatorTest, NothingLoadsUntilTenSecondsAfterTheStartThenEachHandlerLoadsOnce) {
    AdSimulation::Fallback().fillRate = 1;
    auto* m = MakeMediator({"inter-0001", "inter-0002"}, {"rewarded-0003"}, {"rewinter-0005"});
    ctx.Seconds(5);
    m->InitializaAds();
    m->InitializaAds();  // a second start is nothing
    ctx.Seconds(9.9f);
    for (auto& h : m->interHandlers) EXPECT_FALSE(h.get()->enabled);
    EXPECT_EQ(ctx.log().Count("fall-back ad network:"), 0);
    ctx.Seconds(2);
    EXPECT_TRUE(m->interHandlers[0].get()->enabled && m->interHandlers[1].get()->enabled);
    EXPECT_FALSE(m->interHandlers[2].get()->enabled) << "no id for the third floor";
    EXPECT_EQ(m->interHandlers[1].get()->interstitialID, "inter-0002");
    EXPECT_EQ(m->rewardedHandlers[0].get()->waitTime, 0.01f);
    EXPECT_EQ(m->priorityStr, "high");
    ctx.Seconds(1);
    for (const char* unit : {"inter-0002", "rewinter-0005"}) EXPECT_EQ(FallbackLoads(unit), 1) << unit;
    // Floor 0 of either kind is asked once more at the end of its stage.
    EXPECT_EQ(FallbackLoads("inter-0001"), 2);
    EXPECT_EQ(FallbackLoads("rewarded-0003"), 2);
    EXPECT_TRUE(m->interHandlers[0].get()->IsInterstitialReady());
}

TEST_F(MediatorTest, TheHighestReadyFloorShowsAndNamesItself) {
    auto* m = StartedMediator();
    EXPECT_TRUE(m->showInterstitial("", false));
    EXPECT_EQ(Sent("InterstitialShowhigh"), 1);
    EXPECT_EQ(Sent("Admob_Interstitial_Shown"), 1);
    EXPECT_EQ(GameAnalyticsAd("Admob_Interstitial"), 1);
    RunOutTheAdvert();
    ctx.Frames(2);

    // The first rewarded floor empty, the second loaded: the second shows, the first starts loading.
    m->rewardedHandlers[0].get()->rewardedAd.reset();
    const int loadsBefore = FallbackLoads("rewarded-0003");
    EXPECT_TRUE(m->playRewardedVideo(""));
    EXPECT_EQ(Sent("RewardedShownmedium"), 1);
    EXPECT_EQ(Sent("RewardedMedium_Shown_"), 1);
    EXPECT_EQ(GameAnalyticsAd("Admob_Rewarded"), 1);
    ctx.Seconds(0.5f);
    EXPECT_EQ(FallbackLoads("rewarded-0003"), loadsBefore + 1);
    EXPECT_EQ(AdsMediatorManagerQN::FloorName(0), "high");
    EXPECT_EQ(AdsMediatorManagerQN::FloorName(1), "medium");
    EXPECT_EQ(AdsMediatorManagerQN::FloorName(7), "default");
}

// A rewarded interstitial pays on closing, as the format does, and only once.
TEST_F(MediatorTest, EachRewardedFormatPaysItsRequestOnce) {
    MainMenuManager::instance = ctx.Create("Menu")->AddComponent<MainMenuManager>();
    PrefsManager::SetCurrentGold(0);
    auto* m = StartedMediator();
    struct Case {
        const char* format;
        std::function<bool()> show;
        const char* event;
    } cases[] = {
        {"rewarded video", [&] { return m->playRewardedVideo(""); },
         "Rewarded_rewardedadearned_RewardedHigh"},
        {"rewarded interstitial", [&] { return m->playInterstitialRewardedVideo(); },
         "Rewarded_interstitial_Shown_high"},
        {"interstitial standing in", [&] { return m->showInterstitial("", true); },
         "Rewarded_InterstitialHigh_Done"},
    };
    int gold = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.format);
        Events::Clear();
        Data::AdType = 1;
        ASSERT_TRUE(c.show());
        ctx.Frames(2);
        EXPECT_EQ(PrefsManager::CurrentGold(), gold) << "nothing before the end";
        RunOutTheAdvert();
        ctx.Frames(2);
        gold += 10000;
        EXPECT_EQ(PrefsManager::CurrentGold(), gold);
        EXPECT_EQ(Sent(c.event), 1);
        EXPECT_EQ(Sent("Rewarded_MainMenuFreeGold"), 1);
        EXPECT_FALSE(AdsManager::isInterstialAdPresent);
        ctx.Seconds(0.5f);  // the next one loads
    }
}

// Off the main thread the handlers touch nothing: what the service thread sees
// right after a close is still the state before it, the next frame has it.
TEST_F(MediatorTest, CallbacksSentOnTheServiceThreadChangeNothingUntilTheMainThreadHasThem) {
    auto* m = StartedMediator();
    ASSERT_TRUE(AdSimulation::Fallback().serviceThread);
    auto* inter = m->interHandlers[0].get();
    const std::thread::id main = std::this_thread::get_id();
    struct Seen {
        bool offMain = false;
        bool present = false;
        AdsLoading status = AdsLoading::NotLoaded;
        size_t events = 0;
    } atClose, atPaid;
    inter->interstitial->fullScreenClosed.AddListener([&] {
        atClose = {std::this_thread::get_id() != main, AdsManager::isInterstialAdPresent,
                   inter->LoadingStatus, 0};
    });
    inter->interstitial->paid.AddListener([&](const AdValue&) {
        atPaid = {std::this_thread::get_id() != main, false, {}, RevenueReports()};
    });
    AdsManager::isInterstialAdPresent = true;
    ASSERT_TRUE(m->showInterstitial("", true));
    ctx.Frames(2);
    EXPECT_TRUE(atPaid.offMain);
    EXPECT_EQ(RevenueReports(), 1u) << "the next frame, from the main thread";
    EXPECT_EQ(atPaid.events, 0u) << "no revenue report yet while the service thread has the notification";
    const int loads = FallbackLoads("inter-0001");
    RunOutTheAdvert();
    EXPECT_TRUE(atClose.offMain);
    EXPECT_TRUE(atClose.present);
    EXPECT_EQ(atClose.status, AdsLoading::Loaded);
    EXPECT_FALSE(AdsManager::isInterstialAdPresent);
    EXPECT_EQ(FallbackLoads("inter-0001"), loads + 1) << "the next one was asked for, from the main thread";
}

// With the adverts removed the interstitial handlers do not ask for one when
// they start, but the first is still asked at the end of its stage (for the
// videos the player asks for).
TEST_F(MediatorTest, RemovedAdvertsKeepTheInterstitialHandlersFromLoadingButTheFirst) {
    PrefsManager::SetRemoveAds(1);
    StartedMediator();
    EXPECT_EQ(FallbackLoads("inter-0001"), 1);
    EXPECT_EQ(FallbackLoads("inter-0002"), 0);
    EXPECT_EQ(FallbackLoads("rewarded-0004"), 1);
}

// An interstitial that does not load is not tried again: that floor shows nothing until the next start.
TEST_F(MediatorTest, AFailedInterstitialLoadIsNotRetried) {
    auto* m = StartedMediator(0);
    const int failed = ctx.log().Count(MaskId("inter-0001") + " failed to load");
    EXPECT_GE(failed, 1);
    ctx.Seconds(60);
    EXPECT_EQ(ctx.log().Count(MaskId("inter-0001") + " failed to load"), failed);
    EXPECT_EQ(m->interHandlers[0].get()->LoadingStatus, AdsLoading::NotLoaded);
    EXPECT_FALSE(m->showInterstitial("", false));
}

TEST_F(MediatorTest, IdsPastTheHandlersAreSkippedWithAnErrorAndAnEmptyOneLeavesItsHandlerOff) {
    AdSimulation::Fallback().fillRate = 1;
    auto* m = MakeMediator({"inter-00a1", "", "inter-00c3", "inter-00d4"}, {"rewarded-00r1"}, {});
    EXPECT_EQ(ctx.log().Count("4 interstitial unit ids but 3 handlers"), 0) << "not before the start";
    m->InitializaAds();
    ctx.Seconds(12);
    EXPECT_EQ(ctx.log().Count("4 interstitial unit ids but 3 handlers"), 1);
    EXPECT_TRUE(m->interHandlers[0].get()->enabled);
    EXPECT_FALSE(m->interHandlers[1].get()->enabled);
    EXPECT_EQ(ctx.log().Count("InterstitialMedium has no unit id configured"), 1);
    EXPECT_TRUE(m->interHandlers[2].get()->enabled);
    EXPECT_EQ(FallbackLoads("inter-00c3"), 1);
    EXPECT_EQ(FallbackLoads("inter-00d4"), 0);
}

}  // namespace

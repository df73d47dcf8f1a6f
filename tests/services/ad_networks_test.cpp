// The two advert networks: "no advert" by default, and the switched-on simulation.
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Engine.h"
#include "platform/ScreenCover.h"
#include "platform/Time.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/ServiceClock.h"
#include "platform/services/Settings.h"
#include "tests/services/ServicesTest.h"

namespace {

// Drives the two simulated advert networks through engine time and compares the order of their
// callbacks with an expected list. A test sets the simulation's knobs, adds listeners, initialises
// where needed, loads, lets ctx run past the delay, then shows and closes. The primary network
// reports through shared events that go straight into calls; the fallback reports through
// callbacks and events of the advert itself, which Receiver passes on to the main thread before
// calls is touched. Knobs must be set after the fixture's SetUp, because resetting the services
// reads them from the settings again.
class AdNetworksTest : public ServicesTest {
public:
    void SetUp() override {
        // The base goes first: it resets the directories and services, so the ids below are read
        // from fresh settings.
        ServicesTest::SetUp();
        // SetUp and the test body run on the same thread, so this id stands for the main thread in
        // Note.
        mainThread = std::this_thread::get_id();
        inter = Settings::GetString("ads.max.interstitialUnitId");
        rewardedId = Settings::GetString("ads.max.rewardedUnitId");
        bannerId = Settings::GetString("ads.max.bannerUnitId");
        ASSERT_FALSE(inter.empty());
        ASSERT_FALSE(rewardedId.empty());
    }
    // What arrived, in order, each tagged with whether it came on the main thread.
    void Note(const std::string& what) {
        // An event on another thread gets a suffix and so fails the comparison with the expected
        // list, which checks the thread along with the order.
        calls.push_back(what + (std::this_thread::get_id() == mainThread ? "" : " (off main)"));
    }
    // The key is set before Initialise, and the extra 0.05 s carries the clock past initDelay. A
    // failed ASSERT leaves only this helper, not the test that called it.
    void InitialisePrimary() {
        PrimaryAdNetwork::SetSdkKey(Settings::GetString("ads.max.sdkKey"));
        PrimaryAdNetwork::Initialise();
        ctx.Seconds(static_cast<float>(AdSimulation::Primary().initDelay) + 0.05f);
        ASSERT_TRUE(PrimaryAdNetwork::IsInitialised());
    }
    // The listeners outlive this call, so each holds its own copy of tag. They also hold the
    // fixture's pointer, which must stay valid for as long as they can fire.
    void Listen(PrimaryAdEvents& e, const std::string& tag) {
        e.loaded.AddListener([this, tag](const AdInfo&) { Note(tag + " loaded"); });
        e.loadFailed.AddListener([this, tag](const std::string&, const AdError& err) {
            Note(tag + " load failed " + std::to_string(err.code));
        });
        e.displayFailed.AddListener([this, tag](const AdInfo&, const AdError& err) {
            Note(tag + " display failed " + std::to_string(err.code));
        });
        e.displayed.AddListener([this, tag](const AdInfo&) { Note(tag + " displayed"); });
        e.hidden.AddListener([this, tag](const AdInfo&) { Note(tag + " hidden"); });
        e.clicked.AddListener([this, tag](const AdInfo&) { Note(tag + " clicked"); });
        e.rewardReceived.AddListener([this, tag](const AdInfo&, const AdReward&) { Note(tag + " reward"); });
        e.revenuePaid.AddListener([this, tag](const AdInfo& info) {
            Note(tag + " revenue");
            // Keeps the details of the latest payment only, for a test to look at after the event.
            paidInfo = info;
        });
    }
    // Reads the knob at each call, so a test that has changed loadDelay waits for the new value.
    float LoadDelay() const { return static_cast<float>(AdSimulation::Primary().loadDelay); }
    // An advert's time, then the wait before it closes itself.
    static double ShowAndClose() {
        return AdSimulation::Primary().showSeconds + AdSimulation::kSelfCloseSeconds;
    }

    std::thread::id mainThread;
    std::string inter, rewardedId, bannerId;
    std::vector<std::string> calls;
    std::optional<AdInfo> paidInfo;
};

// Leaves the fill rate as the settings give it, so the loads come back as no fill, and showing
// what did not load fails in its own way.
TEST_F(AdNetworksTest, ThePrimaryNetworkAnswersNoAdvert) {
    Listen(PrimaryAdNetwork::interstitial, "inter");
    Listen(PrimaryAdNetwork::rewarded, "rewarded");
    Listen(PrimaryAdNetwork::banner, "banner");
    bool initialised = false;
    // Added before initialisation starts, so the event cannot be missed.
    PrimaryAdNetwork::initialised.AddListener([&] { initialised = true; });
    InitialisePrimary();
    EXPECT_TRUE(initialised);

    PrimaryAdNetwork::LoadInterstitial(inter);
    PrimaryAdNetwork::LoadRewardedAd(rewardedId);
    PrimaryAdNetwork::CreateBanner(bannerId, AdViewPosition::BottomCenter, Color(1, 1, 1, 0),
                                   {{"adaptive_banner", "true"}});
    ctx.Seconds(LoadDelay() * 0.5f);
    EXPECT_TRUE(calls.empty());  // not before the simulated delay
    // Half a delay has already passed, so this ends at one and a half delays, well after the
    // answers are due.
    ctx.Seconds(LoadDelay());
    // The failures come in the order of the requests, one for each format.
    EXPECT_EQ(calls, (std::vector<std::string>{"inter load failed 204", "rewarded load failed 204",
                                               "banner load failed 204"}));
    EXPECT_FALSE(PrimaryAdNetwork::IsInterstitialReady(inter));
    EXPECT_FALSE(PrimaryAdNetwork::IsRewardedAdReady(rewardedId));

    calls.clear();
    PrimaryAdNetwork::ShowInterstitial(inter);
    PrimaryAdNetwork::ShowRewardedAd(rewardedId);
    PrimaryAdNetwork::ShowBanner(bannerId);
    ctx.Seconds(10);
    // Only the two full-screen formats report a failed display. Showing an unfilled banner adds
    // nothing to the list.
    EXPECT_EQ(calls, (std::vector<std::string>{"inter display failed 1002", "rewarded display failed 1002"}));
    EXPECT_FALSE(AdSimulation::OnScreen().has_value());
    // The view exists from CreateBanner on, filled or not; without an advert it has no
    // impressions.
    ASSERT_TRUE(PrimaryAdNetwork::BannerView(bannerId).has_value());
    EXPECT_EQ(PrimaryAdNetwork::BannerView(bannerId)->impressions, 0);
}

TEST_F(AdNetworksTest, TheFallbackNetworkAnswersNoAdvertForEveryFormat) {
    struct Result {
        bool called = false;
        bool hasAd = false;
        int code = 0;
    };
    // Sized up front so that each callback writes just its own slot, whatever order the answers
    // come in.
    std::vector<Result> results(4);
    auto done = [&](int i) {
        return [&results, i](std::shared_ptr<FallbackAd> ad, std::optional<AdError> error) {
            // Code 0 stands for an answer without an error, so a missing error cannot pass for
            // NoFill in the check below.
            results[i] = {true, ad != nullptr, error ? error->code : 0};
        };
    };
    FallbackAdNetwork::LoadInterstitial(Settings::GetStringList("ads.admob.interstitialUnitIds").at(0), {},
                                        done(0));
    FallbackAdNetwork::LoadRewarded(Settings::GetStringList("ads.admob.rewardedUnitIds").at(0), {}, done(1));
    FallbackAdNetwork::LoadRewardedInterstitial(
        Settings::GetStringList("ads.admob.rewardedInterstitialUnitIds").at(0), {}, done(2));
    FallbackAdNetwork::LoadAppOpen(Settings::GetString("ads.admob.appOpenUnitId"), AdOrientation::Landscape,
                                   {}, done(3));
    ctx.Seconds(static_cast<float>(AdSimulation::Fallback().loadDelay) + 0.1f);
    for (auto& r : results) {
        EXPECT_TRUE(r.called);
        EXPECT_FALSE(r.hasAd);
        EXPECT_EQ(r.code, AdError::NoFill);
    }
}

TEST_F(AdNetworksTest, SwitchedOnThePrimaryLoadsShowsPaysAndClosesOnTheMainThread) {
    // A rate of 1 makes the loads succeed, so the whole path from load to close can be checked in
    // a fixed order.
    AdSimulation::Primary().fillRate = 1;
    Listen(PrimaryAdNetwork::interstitial, "inter");
    Listen(PrimaryAdNetwork::rewarded, "rewarded");
    InitialisePrimary();
    PrimaryAdNetwork::LoadInterstitial(inter);
    PrimaryAdNetwork::LoadRewardedAd(rewardedId);
    ctx.Seconds(LoadDelay() + 0.05f);
    ASSERT_EQ(calls, (std::vector<std::string>{"inter loaded", "rewarded loaded"}));
    ASSERT_TRUE(PrimaryAdNetwork::IsInterstitialReady(inter));
    ASSERT_TRUE(PrimaryAdNetwork::IsRewardedAdReady(rewardedId));

    calls.clear();
    PrimaryAdNetwork::ShowInterstitial(inter, "pause");
    // The advert is used up at the call to Show, before a frame has run, so it cannot be shown
    // twice.
    EXPECT_FALSE(PrimaryAdNetwork::IsInterstitialReady(inter));
    ASSERT_TRUE(AdSimulation::OnScreen().has_value());
    EXPECT_EQ(AdSimulation::OnScreen()->format, "Interstitial");
    // One full-screen advert at a time.
    PrimaryAdNetwork::ShowRewardedAd(rewardedId);
    // One frame is enough to bring the events of both calls: the interstitial's display and
    // payment, then the refusal of the second advert with 1003.
    ctx.Frames(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"inter displayed", "inter revenue", "rewarded display failed 1003"}));
    ASSERT_TRUE(paidInfo.has_value());
    EXPECT_EQ(paidInfo->adUnitId, inter);
    EXPECT_EQ(paidInfo->formatName, "Interstitial");
    EXPECT_EQ(paidInfo->networkName, AdSimulation::Primary().networkName);
    // The placement given to ShowInterstitial comes back in the payment details.
    EXPECT_EQ(paidInfo->placement, "pause");
    EXPECT_DOUBLE_EQ(paidInfo->revenue, AdSimulation::Primary().revenueUsd);

    // It closes itself a little after its time; a rewarded advert watched to the end pays before it hides.
    ctx.Seconds(static_cast<float>(ShowAndClose()) + 0.05f);
    EXPECT_EQ(calls.back(), "inter hidden");
    EXPECT_FALSE(AdSimulation::OnScreen().has_value());
    calls.clear();
    // The show refused with 1003 did not use up the rewarded advert, so it can be shown now
    // without another load.
    ASSERT_TRUE(PrimaryAdNetwork::IsRewardedAdReady(rewardedId));
    PrimaryAdNetwork::ShowRewardedAd(rewardedId);
    ctx.Seconds(static_cast<float>(ShowAndClose()) + 0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"rewarded displayed", "rewarded revenue", "rewarded reward",
                                               "rewarded hidden"}));
}

TEST_F(AdNetworksTest, ARewardedAdvertClosedEarlyPaysOnlyWhenToldTo) {
    AdSimulation::Primary().fillRate = 1;
    Listen(PrimaryAdNetwork::rewarded, "rewarded");
    InitialisePrimary();
    // The last round repeats false after true, to show that a forced reward does not leak into the
    // advert after it.
    for (bool payNext : {false, true, false}) {
        AdSimulation::Primary().payNextReward = payNext;
        PrimaryAdNetwork::LoadRewardedAd(rewardedId);
        ctx.Seconds(LoadDelay() + 0.05f);
        // Drops the load event, so the comparison starts with the display.
        calls.clear();
        PrimaryAdNetwork::ShowRewardedAd(rewardedId);
        // Lets the display and payment arrive before the click, which fixes their order in the
        // list.
        ctx.Frames(2);
        AdSimulation::ClickShowing();
        AdSimulation::CloseShowing();
        AdSimulation::CloseShowing();  // a second close of the same advert is nothing
        ctx.Frames(2);
        std::vector<std::string> expected = {"rewarded displayed", "rewarded revenue", "rewarded clicked"};
        // The reward, when there is one, stands between the click and the hiding, so a listener to
        // hidden already knows of it.
        if (payNext) expected.push_back("rewarded reward");
        expected.push_back("rewarded hidden");
        EXPECT_EQ(calls, expected) << payNext;
        // The flag is good for one advert: set to true in the second round, it reads false again
        // after the close.
        EXPECT_FALSE(AdSimulation::Primary().payNextReward);
        // The cancelled self-close must not fire later.
        ctx.Seconds(static_cast<float>(AdSimulation::Primary().showSeconds));
        EXPECT_EQ(calls, expected);
    }
}

TEST_F(AdNetworksTest, SwitchedOnTheBannerPaysEachTimeItIsShownLoaded) {
    AdSimulation::Primary().fillRate = 1;
    Listen(PrimaryAdNetwork::banner, "banner");
    InitialisePrimary();
    PrimaryAdNetwork::CreateBanner(bannerId, AdViewPosition::BottomCenter, Color(1, 1, 1, 0),
                                   {{"adaptive_banner", "true"}});
    // Asked for while the load is still running. The banner pays only once it is both visible and
    // loaded, so revenue follows loaded in the list.
    PrimaryAdNetwork::ShowBanner(bannerId);
    ctx.Seconds(LoadDelay() + 0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"banner loaded", "banner revenue"}));
    auto view = PrimaryAdNetwork::BannerView(bannerId);
    ASSERT_TRUE(view.has_value());
    EXPECT_TRUE(view->visible);
    EXPECT_EQ(view->position, AdViewPosition::BottomCenter);
    // The alpha of the colour given to CreateBanner, 0 here, reaches the view unchanged.
    EXPECT_EQ(view->background.a, 0);
    EXPECT_EQ(view->extraParameters.at("adaptive_banner"), "true");

    PrimaryAdNetwork::HideBanner(bannerId);
    EXPECT_FALSE(PrimaryAdNetwork::BannerView(bannerId)->visible);
    PrimaryAdNetwork::ShowBanner(bannerId);
    ctx.Frames(1);
    // The first impression came when the load filled the visible banner; hiding and showing it
    // again makes the second, without another load.
    EXPECT_EQ(PrimaryAdNetwork::BannerView(bannerId)->impressions, 2);
    EXPECT_EQ(calls.back(), "banner revenue");
    // Banners and MRecs are looked up separately, so a banner's id finds nothing here.
    EXPECT_FALSE(PrimaryAdNetwork::MRecView(bannerId).has_value());
}

// The receiving side of the fall-back network, as the game writes it: every
// callback hops to the main thread before it touches anything.
struct Receiver {
    // A plain pointer that queued work uses as well, so the fixture must outlive what Hop has put
    // in the queue.
    AdNetworksTest* test;
    // Holds the advert between its load callback and the later Show.
    std::shared_ptr<FallbackAd> ad;
    std::vector<std::string> offMain;  // written only on the service thread, read after the hop

    void Hop(const std::string& what) {
        // The thread is checked here, at the moment of the callback, because after the hop it
        // could no longer be told.
        offMain.push_back(what + (FallbackAdNetwork::IsServiceThread() ? "" : " (not on service thread)"));
        // Copies the test pointer and the text instead of capturing this, since the function runs
        // later, when the reference what is no longer valid.
        Engine::Get().RunOnMainThread([t = test, what] { t->calls.push_back(what); });
    }
    // Called from the load callback, before Show, so no event of the advert is missed. The
    // listeners capture this, so the Receiver must live as long as they can be called.
    void Watch(FallbackAd& a) {
        a.fullScreenOpened.AddListener([this] { Hop("opened"); });
        a.impressionRecorded.AddListener([this] { Hop("impression"); });
        a.paid.AddListener([this](const AdValue& v) {
            // A value of 1500 in USD becomes "paid 1500 USD". The amount is in millionths, so that
            // is 0.0015 dollars.
            Hop("paid " + std::to_string(v.valueMicros) + " " + v.currencyCode);
        });
        a.clicked.AddListener([this] { Hop("clicked"); });
        a.fullScreenClosed.AddListener([this] { Hop("closed"); });
        a.fullScreenFailed.AddListener([this](const AdError& e) { Hop("failed " + std::to_string(e.code)); });
    }
};

TEST_F(AdNetworksTest, SwitchedOnTheFallbackDeliversOnItsServiceThreadAndTheHopLandsOnMain) {
    AdSimulation::Fallback().fillRate = 1;
    // The thread checks below mean something only if callbacks really come from a service thread,
    // so the test stops if the settings turn it off.
    ASSERT_TRUE(AdSimulation::Fallback().serviceThread);
    Receiver rx{this, nullptr, {}};
    bool initialised = false;
    FallbackAdNetwork::Initialise([&] {
        rx.Hop("initialised");
        // Read inside the callback: the network must already count as initialised when it says so.
        initialised = FallbackAdNetwork::IsInitialised();
    });
    ctx.Seconds(static_cast<float>(AdSimulation::Fallback().initDelay) + 0.05f);
    // The callback may land in the last frame of the wait, and one more frame runs the work it
    // queued for the main thread.
    ctx.Frames(1);
    EXPECT_TRUE(initialised);

    std::string unit = Settings::GetStringList("ads.admob.rewardedUnitIds").at(0);
    FallbackAdNetwork::LoadRewarded(unit, AdRequest{},
                                    [&](std::shared_ptr<FallbackAd> ad, std::optional<AdError> e) {
                                        // Anything but an advert without an error counts as a
                                        // failure and would show up in the list.
                                        rx.Hop(ad && !e ? "loaded" : "load failed");
                                        rx.ad = ad;  // handed over; the main thread uses it after the hop
                                        if (ad) rx.Watch(*ad);
                                    });
    ctx.Seconds(static_cast<float>(AdSimulation::Fallback().loadDelay) + 0.05f);
    ctx.Frames(1);
    ASSERT_EQ(calls, (std::vector<std::string>{"initialised", "loaded"}));
    ASSERT_NE(rx.ad, nullptr);
    EXPECT_EQ(rx.ad->format(), FallbackAdFormat::Rewarded);
    EXPECT_EQ(rx.ad->adUnitId(), unit);
    EXPECT_TRUE(rx.ad->CanShowAd());

    calls.clear();
    rx.ad->Show([&](const AdReward& r) { rx.Hop("earned " + std::to_string(r.amount)); });
    // Showing uses the advert up at once, before the service thread has reported anything.
    EXPECT_FALSE(rx.ad->CanShowAd());
    // Covers the advert's own time and the wait before it closes itself, so it counts as watched
    // to the end and earns its reward.
    ctx.Seconds(static_cast<float>(AdSimulation::Fallback().showSeconds + AdSimulation::kSelfCloseSeconds) +
                0.1f);
    ctx.Frames(1);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"opened", "impression", "paid 1500 USD", "earned 1", "closed"}));
    // A callback on the wrong thread left a suffix in its record, and the message prints the one
    // that did.
    for (auto& s : rx.offMain) EXPECT_EQ(s.find("not on service thread"), std::string::npos) << s;
    EXPECT_FALSE(FallbackAdNetwork::IsServiceThread());

    // Shown once: a second show fails, also through the service thread.
    calls.clear();
    rx.ad->Show();
    // Two frames give the failure time to reach the service thread and hop back to the main one.
    ctx.Frames(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"failed 1002"}));
    // Destroyed: its listeners are gone.
    rx.ad->Destroy();
    // Cleared after Destroy, so anything in the list later can only come from the show that
    // follows.
    calls.clear();
    rx.ad->Show();
    ctx.Frames(2);
    EXPECT_TRUE(calls.empty());
}

TEST_F(AdNetworksTest, AFallbackAdvertClosedByThePlayerEarnsNothingButARewardedInterstitialCan) {
    AdSimulation::Fallback().fillRate = 1;
    Receiver rx{this, nullptr, {}};
    for (bool payNext : {false, true}) {
        // Set anew for each advert: false stands for a player who closes early, true makes the
        // same early close earn the reward.
        AdSimulation::Fallback().payNextReward = payNext;
        FallbackAdNetwork::LoadRewardedInterstitial(
            Settings::GetStringList("ads.admob.rewardedInterstitialUnitIds").at(0), {},
            [&](std::shared_ptr<FallbackAd> ad, std::optional<AdError>) {
                rx.ad = ad;
                if (ad) rx.Watch(*ad);
            });
        ctx.Seconds(static_cast<float>(AdSimulation::Fallback().loadDelay) + 0.05f);
        ASSERT_NE(rx.ad, nullptr);
        calls.clear();
        rx.ad->Show([&](const AdReward&) { rx.Hop("earned"); });
        // The opening, impression and payment must arrive before the close, or the order of the
        // list would depend on timing.
        ctx.Frames(2);
        AdSimulation::CloseShowing();
        ctx.Frames(2);
        std::vector<std::string> expected = {"opened", "impression", "paid 1500 USD"};
        if (payNext) expected.push_back("earned");
        expected.push_back("closed");
        EXPECT_EQ(calls, expected) << payNext;
        rx.ad->Destroy();
        // Emptied so that the check for null in the next round proves a new advert arrived and
        // does not pass on the old one.
        rx.ad.reset();
    }
}

TEST_F(AdNetworksTest, TheSimulationKnobsComeFromSettings) {
    // Comes before the file is written, because it points the settings at the temporary directory.
    UseDataDir();
    data.Write("settings.json", R"({"ads": {"max": {"simulation": {"fillRate": 1, "loadDelay": 0.25}},
                                          "admob": {"simulation": {"serviceThread": false}}}})");
    // UseDataDir has already reset the services, but the file was not there yet; only this second
    // reset reads it.
    Services::Reset();
    EXPECT_EQ(AdSimulation::Primary().fillRate, 1);
    EXPECT_EQ(AdSimulation::Primary().loadDelay, 0.25);
    EXPECT_FALSE(AdSimulation::Fallback().serviceThread);
    // The file does not name this knob, so it keeps its usual 0: overrides replace single values,
    // not whole sections.
    EXPECT_EQ(AdSimulation::Fallback().fillRate, 0);
    Listen(PrimaryAdNetwork::interstitial, "inter");
    InitialisePrimary();
    PrimaryAdNetwork::LoadInterstitial(inter);
    // Just past the 0.25 s load delay from the file, so the load arrives only if the override is
    // really in use.
    ctx.Seconds(0.3f);
    EXPECT_EQ(calls, (std::vector<std::string>{"inter loaded"}));
}

TEST_F(AdNetworksTest, APartialFillRateIsRepeatableRunToRun) {
    // One run gives a string of 40 digits, 1 for a fill and 0 for no fill, which makes two runs
    // easy to compare.
    auto pattern = [&] {
        // Starts the run afresh. It has to come before the knobs are set, as it puts them back to
        // their settings.
        Services::Reset();
        AdSimulation::Primary().fillRate = 0.5;
        // Without a delay two frames are enough for an answer, so each load is settled inside its
        // own round.
        AdSimulation::Primary().loadDelay = 0;
        std::string filled;
        PrimaryAdNetwork::interstitial.loaded.AddListener([&](const AdInfo&) { filled += '1'; });
        PrimaryAdNetwork::interstitial.loadFailed.AddListener(
            [&](const std::string&, const AdError&) { filled += '0'; });
        PrimaryAdNetwork::SetSdkKey("key");
        PrimaryAdNetwork::Initialise();
        ctx.Seconds(1);
        for (int i = 0; i < 40; ++i) {
            PrimaryAdNetwork::LoadInterstitial(inter);
            ctx.Frames(2);
            // A filled advert is shown and then closed, so the next round starts with none ready
            // and nothing on screen.
            if (PrimaryAdNetwork::IsInterstitialReady(inter)) PrimaryAdNetwork::ShowInterstitial(inter);
            AdSimulation::CloseShowing();
            ctx.Frames(2);
        }
        return filled;
    };
    std::string first = pattern();
    // One answer for each load: a missing or doubled event would change the length.
    ASSERT_EQ(first.size(), 40u);
    // Both digits must appear, or a rate of 0.5 treated as all or nothing would pass as
    // repeatable.
    EXPECT_NE(first.find('0'), std::string::npos);
    EXPECT_NE(first.find('1'), std::string::npos);
    EXPECT_EQ(pattern(), first);
}

TEST_F(AdNetworksTest, IdsReachTheLogOnlyMasked) {
    // Of 16 characters the first 12 become stars and the last four stay readable.
    EXPECT_EQ(MaskId("0123456789abcdef"), "************cdef");
    EXPECT_EQ(MaskId("abcde"), "*bcde");
    // At four characters the readable tail would be the whole id, so all of it is masked.
    EXPECT_EQ(MaskId("abcd"), "****");
    EXPECT_EQ(MaskId(""), "");

    // Every path that logs: before initialisation, no fill, fill, show, cannot show, missing views.
    PrimaryAdNetwork::LoadInterstitial(inter);
    std::string key = Settings::GetString("ads.max.sdkKey");
    PrimaryAdNetwork::SetSdkKey(key);
    PrimaryAdNetwork::Initialise();
    ctx.Seconds(1);
    PrimaryAdNetwork::LoadInterstitial(inter);
    PrimaryAdNetwork::CreateMRec(Settings::GetString("ads.max.mrecUnitId"), AdViewPosition::TopLeft,
                                 Color(1, 1, 1, 0));
    // No banner was created in this test, so this takes the path of a view that does not exist.
    PrimaryAdNetwork::ShowBanner(bannerId);
    ctx.Seconds(2);
    // The load before it did not fill, so this takes the path that cannot show.
    PrimaryAdNetwork::ShowInterstitial(inter);
    // From here on loads fill, which adds the log lines of the successful paths.
    AdSimulation::Primary().fillRate = 1;
    AdSimulation::Fallback().fillRate = 1;
    PrimaryAdNetwork::LoadRewardedAd(rewardedId);
    std::string admob = Settings::GetString("ads.admob.appOpenUnitId");
    std::shared_ptr<FallbackAd> appOpen;
    FallbackAdNetwork::LoadAppOpen(
        admob, AdOrientation::Landscape, {},
        [&](std::shared_ptr<FallbackAd> ad, std::optional<AdError>) { appOpen = ad; });
    ctx.Seconds(2);
    PrimaryAdNetwork::ShowRewardedAd(rewardedId);
    ASSERT_NE(appOpen, nullptr);
    appOpen->Show();  // the rewarded advert is on screen
    ctx.Seconds(1);

    std::vector<std::string> ids = {inter, rewardedId, bannerId, Settings::GetString("ads.max.mrecUnitId"),
                                    admob, key};
    int masked = 0;
    for (auto& line : ctx.log().lines()) {
        // Looks for the whole id in each line, so one unmasked place in the log is enough to fail.
        for (auto& id : ids) EXPECT_EQ(line.text.find(id), std::string::npos) << line.text;
        // Adds 1 for each id whose masked form is in the line, so one line can count more than
        // once.
        for (auto& id : ids) masked += line.text.find(MaskId(id)) != std::string::npos;
    }
    // Without this the test would also pass if nothing had been logged at all.
    EXPECT_GE(masked, 8);
}

// Nothing closes a full-screen advert before its time; then a skip closes it,
// or it closes itself 2 s later, and either counts as watched. Meanwhile it covers the game.
TEST_F(AdNetworksTest, AnAdvertRunsItsTimeThenASkipOrItsOwnCloseCountsAsWatched) {
    AdSimulation::Primary().fillRate = 1;
    Listen(PrimaryAdNetwork::rewarded, "rewarded");
    InitialisePrimary();
    const double show = AdSimulation::Primary().showSeconds;
    for (bool skip : {true, false}) {
        SCOPED_TRACE(skip ? "skipped" : "left to close");
        PrimaryAdNetwork::LoadRewardedAd(rewardedId);
        ctx.Seconds(LoadDelay() + 0.05f);
        calls.clear();
        // Taken with no frame between it and the show, so the clock has not moved and the two
        // times below can be compared exactly.
        const double shownAt = Time::realtimeAsDouble;
        PrimaryAdNetwork::ShowRewardedAd(rewardedId);
        ASSERT_TRUE(AdSimulation::OnScreen());
        EXPECT_TRUE(ScreenCover::Up());
        EXPECT_DOUBLE_EQ(AdSimulation::OnScreen()->skippableAt, shownAt + show);
        EXPECT_DOUBLE_EQ(AdSimulation::OnScreen()->closesAt,
                         shownAt + show + AdSimulation::kSelfCloseSeconds);
        ctx.Seconds(static_cast<float>(show) - 0.5f);
        // Half a second is left of its time, so the skip is refused and must leave the advert up.
        EXPECT_FALSE(AdSimulation::SkipShowing()) << "not before its time";
        // Now 0.1 s past its time: a skip is allowed, but the self-close is still to come.
        ctx.Seconds(0.6f);
        EXPECT_TRUE(AdSimulation::OnScreen()) << "its time is over, but it waits for the skip";
        if (skip) {
            EXPECT_TRUE(AdSimulation::SkipShowing());
        }
        // Left alone, the advert stands at its time plus 0.1 s, and another 2 s take it just past
        // closesAt. After a skip only the events need a moment to arrive.
        ctx.Seconds(skip ? 0.05f : static_cast<float>(AdSimulation::kSelfCloseSeconds));
        EXPECT_FALSE(AdSimulation::OnScreen());
        EXPECT_FALSE(ScreenCover::Up());
        EXPECT_EQ(calls, (std::vector<std::string>{"rewarded displayed", "rewarded revenue",
                                                   "rewarded reward", "rewarded hidden"}));
    }
    // One advert in each of the two rounds; a skipped one counts as shown too.
    EXPECT_EQ(AdSimulation::ShownCounts()["primary"]["Rewarded"], 2);
    EXPECT_FALSE(AdSimulation::SkipShowing()) << "nothing to skip";
}

// Without a network the simulated networks have nothing ready and fill nothing; online again, what they held
// is back.
TEST_F(AdNetworksTest, OfflineNothingIsReadyAndNothingFills) {
    AdSimulation::Primary().fillRate = 1;
    AdSimulation::Fallback().fillRate = 1;
    // With the service thread off, the callbacks can write the test's locals directly, without a
    // hop.
    AdSimulation::Fallback().serviceThread = false;
    Listen(PrimaryAdNetwork::interstitial, "inter");
    Listen(PrimaryAdNetwork::banner, "banner");
    InitialisePrimary();
    PrimaryAdNetwork::LoadInterstitial(inter);
    PrimaryAdNetwork::CreateBanner(bannerId, AdViewPosition::BottomCenter, Color(1, 1, 1, 0));
    PrimaryAdNetwork::ShowBanner(bannerId);
    std::shared_ptr<FallbackAd> held;
    FallbackAdNetwork::LoadRewarded(
        "fallback-0001", {}, [&](std::shared_ptr<FallbackAd> ad, std::optional<AdError>) { held = ad; });
    ctx.Seconds(2);
    // Everything must be ready first, or the offline checks would pass for the wrong reason.
    ASSERT_TRUE(PrimaryAdNetwork::IsInterstitialReady(inter) && held && held->CanShowAd());
    ASSERT_TRUE(PrimaryAdNetwork::BannerView(bannerId)->onScreen);

    // No frame runs before the checks, so readiness is worked out when asked for and not stored.
    Application::internetReachability = Application::Reachability::NotReachable;
    EXPECT_FALSE(PrimaryAdNetwork::IsInterstitialReady(inter));
    EXPECT_FALSE(held->CanShowAd());
    EXPECT_FALSE(PrimaryAdNetwork::BannerView(bannerId)->onScreen);
    calls.clear();
    PrimaryAdNetwork::ShowInterstitial(inter);
    // The rewarded events have no listener here, so this failure is not in calls; it shows only in
    // the readiness check further down.
    PrimaryAdNetwork::LoadRewardedAd(rewardedId);
    int fallbackError = 0;
    FallbackAdNetwork::LoadInterstitial("fallback-0002", {},
                                        [&](std::shared_ptr<FallbackAd> ad, std::optional<AdError> e) {
                                            // An advert, or an answer without an error, gives -1,
                                            // and 0 means no answer came, so neither can pass for
                                            // NoNetwork.
                                            fallbackError = !ad && e ? e->code : -1;
                                        });
    ctx.Seconds(2);
    EXPECT_EQ(calls, (std::vector<std::string>{"inter display failed 1002"}));
    EXPECT_EQ(fallbackError, AdError::NoNetwork);
    EXPECT_FALSE(PrimaryAdNetwork::IsRewardedAdReady(rewardedId));
    EXPECT_FALSE(AdSimulation::OnScreen());

    Application::internetReachability = Application::Reachability::ViaCarrierDataNetwork;
    // Nothing was loaded again in between: the failed show offline did not use up the
    // interstitial.
    EXPECT_TRUE(PrimaryAdNetwork::IsInterstitialReady(inter));
    EXPECT_TRUE(held->CanShowAd());
    EXPECT_TRUE(PrimaryAdNetwork::BannerView(bannerId)->onScreen);
}

// A banner that did not fill tries again later, as the network's views refresh.
TEST_F(AdNetworksTest, ABannerThatDidNotFillTriesAgainLater) {
    Listen(PrimaryAdNetwork::banner, "banner");
    InitialisePrimary();
    PrimaryAdNetwork::CreateBanner(bannerId, AdViewPosition::BottomCenter, Color(1, 1, 1, 0));
    PrimaryAdNetwork::ShowBanner(bannerId);
    ctx.Seconds(LoadDelay() + 0.05f);
    EXPECT_EQ(calls, (std::vector<std::string>{"banner load failed 204"}));
    AdSimulation::Primary().fillRate = 1;
    // No load is asked for here; the banner tries again by itself within this wait and now finds
    // the new fill rate.
    ctx.Seconds(31);
    EXPECT_EQ(calls, (std::vector<std::string>{"banner load failed 204", "banner loaded", "banner revenue"}));
    EXPECT_TRUE(PrimaryAdNetwork::BannerView(bannerId)->onScreen);
    // The retry fills the same view and does not add a second one.
    ASSERT_EQ(PrimaryAdNetwork::Views().size(), 1u);
    EXPECT_EQ(PrimaryAdNetwork::Views()[0].formatName, "Banner");
}

TEST_F(AdNetworksTest, AnEngineResetDropsAnswersStillOnTheirWay) {
    AdSimulation::Fallback().fillRate = 1;
    const std::string unit = Settings::GetStringList("ads.admob.interstitialUnitIds").at(0);
    bool answered = false;
    FallbackAdNetwork::LoadInterstitial(
        unit, {}, [&](std::shared_ptr<FallbackAd>, std::optional<AdError>) { answered = true; });
    ctx.Frames(1);
    // The answer must still be waiting after one frame, or the reset would have nothing to drop.
    ASSERT_GT(dw::services::PendingCount(), 0u);
    Engine::Reset();
    EXPECT_EQ(dw::services::PendingCount(), 0u);
    // Time enough for the dropped answer to come if it had survived the reset.
    ctx.Seconds(5);
    EXPECT_FALSE(answered);

    // Work scheduled after the reset still runs.
    FallbackAdNetwork::LoadInterstitial(
        unit, {}, [&](std::shared_ptr<FallbackAd>, std::optional<AdError>) { answered = true; });
    ctx.Seconds(5);
    EXPECT_TRUE(answered);
}

}  // namespace

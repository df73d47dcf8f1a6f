// The one consent gate in front of every analytics and attribution channel.
#include <functional>
#include <string>
#include <vector>

#include "platform/services/Analytics.h"
#include "platform/services/Consent.h"
#include "platform/services/Events.h"
#include "platform/services/Settings.h"
#include "tests/services/ServicesTest.h"

namespace {

// Drives every analytics and attribution channel through one consent state and checks what got
// through by looking at the shared event sink, the log and the services' own state. SetUp leaves
// the question unanswered, each test then moves the state with Consent::Set, and
// ReportOnEveryChannel supplies the same traffic before and after a change. Services() reduces the
// recorded events to strings that can be compared as a list. Attribution arrives with a delay, so
// a test has to advance the clock past AttributionDelay() before it can say that one came or
// stayed away.
class ConsentTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UseDataDir();
        // The base fixture cannot be relied on for this state: EventsTest uses the same base and
        // gets its reports through without setting any consent.
        Consent::Set(ConsentState::Unknown);
    }
    float AttributionDelay() {
        // Adds 0.1 s so that advancing by this amount lands just past the delivery; with the
        // fallback of 2 s that is 2.1 s.
        return static_cast<float>(Settings::GetDouble("adjust.attributionDelay", 2)) + 0.1f;
    }
    // One report on every channel, the starts included.
    static void ReportOnEveryChannel() {
        // The starts come first because GameAnalytics and ByteBrew drop events until they are
        // initialised.
        GameAnalytics::Initialize();
        ByteBrew::Initialize();
        Adjust::Start();
        FirebaseAnalytics::SetUserProperty(FirebaseAnalytics::UserPropertySignUpMethod, "Google");
        FirebaseAnalytics::LogEvent("Organic_User");
        FirebaseAnalytics::LogEvent("ad_impression", {{"value", 0.5}});
        GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "CareerMode_Start_Level_1");
        GameAnalytics::NewAdEvent(GAAdAction::Show, GAAdType::Interstitial, "Max", "Pause");
        GameAnalytics::NewDesignEvent("Tuning", 1.0);
        AppMetrica::ReportEvent("GameData", R"({"Rewarded_Placement":"TryCar"})");
        AppMetrica::ReportAdRevenue(
            {0.001, "USD", AppMetricaAdType::Interstitial, "LocalNetwork", "unit", ""});
        Adjust::TrackAdRevenue({"admob_sdk", 0.001, "USD", "", ""});
        ByteBrew::NewCustomEvent("ThirdPartyAttribution", {{"Network", "Organic"}});
    }
    // Keeps the recording order, so comparing the result checks the sequence as well as the
    // content.
    std::vector<std::string> Services() {
        std::vector<std::string> out;
        for (auto& r : Events::All()) out.push_back(r.service + " " + r.kind);
        return out;
    }
};

// Not asked yet, or declined: nothing reaches the sink or the events file, not even later.
TEST_F(ConsentTest, WithoutConsentNoChannelReportsAnything) {
    for (ConsentState state : {ConsentState::Unknown, ConsentState::Declined}) {
        SCOPED_TRACE(ConsentStateName(state));
        UseDataDir();
        Consent::Set(state);
        // Cleared after the state is set, so the counts below belong to this state alone; the
        // second pass therefore expects the notice to be logged afresh.
        ctx.log().Clear();
        ReportOnEveryChannel();
        // Waits a second longer than the delivery would take, 3.1 s by default, so a session begun
        // without consent would have shown itself.
        ctx.Seconds(AttributionDelay() + 1);
        EXPECT_EQ(Events::Count(), 0);
        EXPECT_FALSE(Adjust::GetAttribution().has_value());
        EXPECT_FALSE(GameAnalytics::IsInitialized());
        EXPECT_FALSE(ByteBrew::IsInitialized());
        EXPECT_TRUE(ReadLines(data.File("events.jsonl")).empty());
        EXPECT_EQ(ctx.log().Count("are dropped until the player accepts"), 1) << "said once, not per report";
        // The drop must be put down to consent; blaming a missing start would send the developer
        // after the wrong cause.
        EXPECT_EQ(ctx.log().Count("event dropped: the service is not initialised yet"), 0);
    }
}

// What waited starts the moment the player accepts: the held user property
// goes out, GameAnalytics and ByteBrew take events, Adjust's session begins.
TEST_F(ConsentTest, AcceptingStartsWhatWaitedAtOnce) {
    ReportOnEveryChannel();
    ctx.Seconds(1);
    Events::Clear();
    Consent::Set(ConsentState::Granted);
    // Read before any time passes, so the release happens inside Consent::Set. Only the property
    // was held: the events and revenues reported before the answer are lost, not queued.
    EXPECT_EQ(Services(), std::vector<std::string>{"firebase property"});
    EXPECT_TRUE(GameAnalytics::IsInitialized());
    EXPECT_TRUE(ByteBrew::IsInitialized());
    ctx.Seconds(AttributionDelay());
    ASSERT_TRUE(Adjust::GetAttribution().has_value());
    EXPECT_NE(Events::Find("adjust", "attribution"), nullptr);

    Events::Clear();
    ReportOnEveryChannel();
    EXPECT_EQ(Services(), (std::vector<std::string>{
                              "firebase property", "firebase event", "firebase event",
                              "gameanalytics progression", "gameanalytics ad", "gameanalytics design",
                              "appmetrica event", "appmetrica revenue", "adjust revenue", "bytebrew event"}));
}

// A decline later in the run stops what had started; an attribution on its way is not delivered.
TEST_F(ConsentTest, DecliningLaterStopsWhatHadStarted) {
    Consent::Set(ConsentState::Granted);
    int attributions = 0;
    Adjust::attributionChanged.AddListener([&](const AdjustAttribution&) { ++attributions; });
    ReportOnEveryChannel();
    ASSERT_GT(Events::Count(), 0);
    // Half a second is well inside the default delay of 2 s, so the attribution is still on its
    // way when the decline comes.
    ctx.Seconds(0.5f);
    Consent::Set(ConsentState::Declined);
    Events::Clear();
    ReportOnEveryChannel();
    ctx.Seconds(AttributionDelay() + 1);
    EXPECT_EQ(Events::Count(), 0);
    EXPECT_EQ(attributions, 0);
    EXPECT_FALSE(GameAnalytics::IsInitialized());

    // Accepting again (from the privacy button) starts a fresh session.
    Consent::Set(ConsentState::Granted);
    ctx.Seconds(AttributionDelay());
    // Exactly one: the delivery cut off by the decline does not turn up beside the new one.
    EXPECT_EQ(attributions, 1);
    EXPECT_TRUE(GameAnalytics::IsInitialized());
}

// Setting the state already in force is silent, so the four calls below raise three changes.
TEST_F(ConsentTest, EveryChangeIsRaisedOnceAndAResetForgetsTheAnswer) {
    std::vector<ConsentState> seen;
    Consent::changed.AddListener([&](ConsentState s) { seen.push_back(s); });
    for (ConsentState s :
         {ConsentState::Granted, ConsentState::Granted, ConsentState::Declined, ConsentState::Unknown})
        Consent::Set(s);
    EXPECT_EQ(seen, (std::vector<ConsentState>{ConsentState::Granted, ConsentState::Declined,
                                               ConsentState::Unknown}));
    // The loop ended on Unknown, so without this the reset would have no answer to forget.
    Consent::Set(ConsentState::Granted);
    Services::Reset();
    EXPECT_EQ(Consent::State(), ConsentState::Unknown);
    // The listener holds a reference to the local `seen`, so it must not stay registered once this
    // test returns.
    EXPECT_EQ(Consent::changed.GetListenerCount(), 0);
}

}  // namespace

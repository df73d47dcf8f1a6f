// Remote configuration read from a local document, and the other asynchronous services.
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Settings.h"
#include "tests/services/ServicesTest.h"

namespace {

// Each test starts with a data directory in use and the id of the test thread saved. A test writes
// remote_config.json there, then calls Fetch, then Activate, and reads the outcome through
// GetValue and Info. The two steps stay separate because a fetched document changes no value until
// it is activated.
class RemoteConfigTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        UseDataDir();
        mainThread = std::this_thread::get_id();
    }
    // Fetches with expiry 0 and runs frames until the answer comes.
    TaskResult Fetch(double expiry = 0) {
        std::optional<TaskResult> result;
        RemoteConfig::FetchAsync(expiry, [&](const TaskResult& r) {
            // The answer has to arrive on the thread that ran SetUp, which is also the one that
            // runs the frames.
            EXPECT_EQ(std::this_thread::get_id(), mainThread);
            result = r;
        });
        // Stops in the frame that brings the answer. The limit of 600 frames turns a lost answer
        // into a test failure instead of an endless loop.
        for (int i = 0; i < 600 && !result; ++i) ctx.Frames(1);
        EXPECT_TRUE(result.has_value());
        // With no answer the returned result has both flags set, so a caller that expects a good
        // fetch fails as well.
        return result.value_or(TaskResult{true, true, "no answer"});
    }
    // Returns what the callback was told: true when newly fetched values came into use, false when
    // there was nothing new. The callback must not run inside ActivateAsync itself, and one frame
    // must be enough to bring it. If it does not come, the empty result equals neither true nor
    // false, so the caller's comparison fails.
    std::optional<bool> Activate() {
        std::optional<bool> activated;
        RemoteConfig::ActivateAsync([&](bool a) { activated = a; });
        EXPECT_FALSE(activated.has_value());
        ctx.Frames(1);
        return activated;
    }
    std::thread::id mainThread;
};

TEST_F(RemoteConfigTest, AGoodDocumentFetchesAndActivatesOnLaterFramesWithTypedValues) {
    // The document mixes a boolean, an integer, a number in quotes, a number with a zero fraction,
    // plain text and an object, so that one fetch covers the conversions checked below.
    data.Write("remote_config.json",
               R"({"FailOverAds": true, "AdFrequency": 30, "UnlockMode": "2", "AutoMissionPanel": 120.0,
                   "Greeting": "hello", "Nested": {"ignored": 1}})");
    bool defaultsDone = false;
    RemoteConfig::SetDefaultsAsync({{"FailOverAds", false}, {"AdFrequency", 20}, {"RateUsPannelTime", 0}},
                                   [&] { defaultsDone = true; });
    EXPECT_FALSE(defaultsDone);
    // Defaults also wait for a frame. Until then the key has no value from anywhere, and its
    // source is Static.
    EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").source, ConfigValueSource::Static);
    ctx.Frames(1);
    ASSERT_TRUE(defaultsDone);
    EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").source, ConfigValueSource::Default);
    EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").LongValue(), 20);

    // Taken before the request, so it gives a lower bound for the fetch time checked below.
    const double asked = Time::realtimeAsDouble;
    std::optional<TaskResult> result;
    RemoteConfig::FetchAsync(0, [&](const TaskResult& r) { result = r; });
    ctx.Frames(1);
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Pending);
    // Uses the configured delay rather than a fixed number, so the test still holds when that
    // setting changes.
    ctx.Seconds(static_cast<float>(Settings::GetDouble("remoteConfig.fetchDelay")));
    ASSERT_TRUE(result.has_value());
    EXPECT_FALSE(result->faulted);
    EXPECT_FALSE(result->cancelled);
    ConfigInfo info = RemoteConfig::Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Success);
    // The fetch time belongs to the moment the answer came, not to the request. The 1e-6 only
    // absorbs rounding.
    EXPECT_GE(info.fetchTime, asked + Settings::GetDouble("remoteConfig.fetchDelay") - 1e-6);
    EXPECT_EQ(ctx.log().Count("Nested"), 1);  // an object is not a value

    // Fetched but not active yet.
    EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").LongValue(), 20);
    EXPECT_EQ(Activate(), std::optional<bool>(true));

    ConfigValue failOver = RemoteConfig::GetValue("FailOverAds");
    EXPECT_EQ(failOver.source, ConfigValueSource::Remote);
    EXPECT_TRUE(failOver.BooleanValue());
    EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").LongValue(), 30);
    EXPECT_EQ(RemoteConfig::GetValue("UnlockMode").LongValue(), 2);
    // 120.0 in the document still reads as the integer 120, because its fraction is zero; a text
    // such as 2.5 gives no integer.
    EXPECT_EQ(RemoteConfig::GetValue("AutoMissionPanel").AsLong(), std::optional<int64_t>(120));
    EXPECT_EQ(RemoteConfig::GetValue("Greeting").StringValue(), "hello");
    // Text that spells no boolean gives an empty optional, which differs from a false value.
    EXPECT_FALSE(RemoteConfig::GetValue("Greeting").AsBool().has_value());
    // The document does not mention this key, so activation leaves its default in force.
    EXPECT_EQ(RemoteConfig::GetValue("RateUsPannelTime").source, ConfigValueSource::Default);
    // The object was skipped during the fetch and the key has no default, so it looks like a key
    // that was never set.
    EXPECT_EQ(RemoteConfig::GetValue("Nested").source, ConfigValueSource::Static);
    EXPECT_EQ(Activate(), std::optional<bool>(false));  // nothing new
}

TEST_F(RemoteConfigTest, AMissingOrBadDocumentIsAFailedFetch) {
    // The last: a number past a double's range, which once ended the game.
    const char* documents[] = {nullptr, "{\"AdFrequency\": ", "[1, 2]", "\"text\"",
                               "{\"AdFrequency\": -1e400}"};
    // The callback may be null. The defaults come into force during the frames that the first
    // Fetch runs.
    RemoteConfig::SetDefaultsAsync({{"AdFrequency", 20}}, nullptr);
    for (const char* doc : documents) {
        // Clears away the previous case's document. Removing an absent file is no error, so the
        // first pass needs no check.
        std::filesystem::remove(data.File("remote_config.json"));
        if (doc) data.Write("remote_config.json", doc);
        // Cleared for each document, so that the count of one failure line below belongs to this
        // fetch alone.
        ctx.log().Clear();
        TaskResult r = Fetch();
        EXPECT_TRUE(r.faulted) << (doc ? doc : "missing");
        EXPECT_NE(r.error.find("remote_config.json"), std::string::npos) << r.error;
        ConfigInfo info = RemoteConfig::Info();
        EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
        EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Error);
        EXPECT_EQ(info.failureMessage, r.error);
        EXPECT_EQ(ctx.log().Count("remote config: fetch failed"), 1);
        // A failed fetch leaves nothing to activate, and the default stays in force.
        EXPECT_EQ(Activate(), std::optional<bool>(false));
        EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").source, ConfigValueSource::Default);
    }
}

TEST_F(RemoteConfigTest, WithoutADataDirTheFetchFails) {
    Paths::SetDataDir("");
    EXPECT_TRUE(Fetch().faulted);
    EXPECT_EQ(RemoteConfig::Info().lastFetchStatus, LastFetchStatus::Failure);
}

TEST_F(RemoteConfigTest, AThrottledFetchSaysUntilWhen) {
    data.Write("settings.json", R"({"remoteConfig": {"throttleSeconds": 60}})");
    // The document is good, so the failure can only come from the throttle setting.
    data.Write("remote_config.json", R"({"AdFrequency": 30})");
    Settings::Reload();
    TaskResult r = Fetch();
    EXPECT_TRUE(r.faulted);
    ConfigInfo info = RemoteConfig::Info();
    EXPECT_EQ(info.lastFetchStatus, LastFetchStatus::Failure);
    EXPECT_EQ(info.lastFetchFailureReason, FetchFailureReason::Throttled);
    // Fetch stops in the frame of its answer, so the clock still reads the time from which the 60
    // seconds were counted. Another frame before this check would break the match.
    EXPECT_NEAR(info.throttledEndTime, Time::realtimeAsDouble + 60, 1e-6);
}

TEST_F(RemoteConfigTest, ACachedFetchDoesNotReadTheDocumentAgain) {
    data.Write("remote_config.json", R"({"AdFrequency": 30})");
    ASSERT_FALSE(Fetch().faulted);
    ASSERT_EQ(Activate(), std::optional<bool>(true));
    // The file now says 45 while 30 is active, so the value read later tells which document was
    // used.
    data.Write("remote_config.json", R"({"AdFrequency": 45})");

    // The last fetch is younger than 3600 seconds, so this one succeeds without reading the file
    // and Activate finds nothing new. The expiry of 0 further down forces a new read, which brings
    // 45.
    ASSERT_FALSE(Fetch(3600).faulted);
    EXPECT_EQ(Activate(), std::optional<bool>(false));
    EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").LongValue(), 30);

    ASSERT_FALSE(Fetch(0).faulted);
    EXPECT_EQ(Activate(), std::optional<bool>(true));
    EXPECT_EQ(RemoteConfig::GetValue("AdFrequency").LongValue(), 45);
}

TEST(ConfigValueTest, TextReadsAsTheTypeItSpells) {
    struct Case {
        const char* text;
        std::optional<bool> asBool;
        std::optional<int64_t> asLong;
    };
    // Only 1 and 0 read both as a boolean and as an integer. Case does not matter for booleans, a
    // trailing space spoils a number, and the last text is one more than the largest int64_t, so
    // it gives no integer rather than a wrapped one.
    const Case cases[] = {
        {"true", true, std::nullopt},
        {"FALSE", false, std::nullopt},
        {"1", true, 1},
        {"0", false, 0},
        {"yes", true, std::nullopt},
        {"30", std::nullopt, 30},
        {"-5", std::nullopt, -5},
        {"2.5", std::nullopt, std::nullopt},
        {"30 ", std::nullopt, std::nullopt},
        {"maybe", std::nullopt, std::nullopt},
        {"9223372036854775808", std::nullopt, std::nullopt},
    };
    for (auto& c : cases) {
        ConfigValue v{ConfigValueSource::Remote, c.text};
        EXPECT_EQ(v.AsBool(), c.asBool) << c.text;
        EXPECT_EQ(v.AsLong(), c.asLong) << c.text;
        EXPECT_EQ(v.LongValue(), c.asLong.value_or(0)) << c.text;
    }
    EXPECT_FALSE(ConfigValue{}.BooleanValue());
    EXPECT_EQ(ConfigValue{}.LongValue(), 0);
}

// ---------------------------------------------------------------- the other asynchronous services

class AsyncServicesTest : public ServicesTest {};

TEST_F(AsyncServicesTest, TheDependencyCheckAnswersOnALaterFrame) {
    std::optional<DependencyStatus> status;
    FirebaseAnalytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    EXPECT_FALSE(status.has_value());
    ctx.Seconds(0.5f);
    EXPECT_EQ(status, std::optional<DependencyStatus>(DependencyStatus::Available));

    UseDataDir();
    data.Write("settings.json", R"({"firebase": {"dependencyStatus": "UnavailableMissing"}})");
    Settings::Reload();
    // Drops the first answer, so the check below can only be met by the second callback.
    status.reset();
    FirebaseAnalytics::CheckAndFixDependenciesAsync([&](DependencyStatus s) { status = s; });
    ctx.Seconds(0.5f);
    EXPECT_EQ(status, std::optional<DependencyStatus>(DependencyStatus::UnavailableMissing));
    EXPECT_STREQ(DependencyStatusName(*status), "UnavailableMissing");
}

TEST_F(AsyncServicesTest, TheAttributionArrivesOnceAfterItsDelay) {
    std::vector<AdjustAttribution> seen;
    Adjust::attributionChanged.AddListener([&](const AdjustAttribution& a) { seen.push_back(a); });
    EXPECT_FALSE(Adjust::GetAttribution().has_value());
    ctx.Seconds(static_cast<float>(Settings::GetDouble("adjust.attributionDelay")) + 0.1f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].network, "Organic");
    ASSERT_TRUE(Adjust::GetAttribution().has_value());
    EXPECT_EQ(Adjust::GetAttribution()->network, "Organic");
    const EventRecord* r = Events::Find("adjust", "attribution");
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->kind, "attribution");
    // Five more seconds must not bring the attribution a second time.
    ctx.Seconds(5);
    EXPECT_EQ(seen.size(), 1u);

    // A campaign install, set from the data dir.
    UseDataDir();
    data.Write("settings.json", R"({"adjust.attribution.network": "Applovin Campaign",
                                     "adjust.attribution.campaign": "Spring"})");
    Settings::Reload();
    // Starts the attribution again after the reload, and the full delay has to pass before the new
    // campaign can be read.
    Adjust::Start();
    ctx.Seconds(static_cast<float>(Settings::GetDouble("adjust.attributionDelay")) + 0.1f);
    ASSERT_TRUE(Adjust::GetAttribution().has_value());
    EXPECT_EQ(Adjust::GetAttribution()->network, "Applovin Campaign");
    EXPECT_EQ(Adjust::GetAttribution()->campaign, "Spring");
}

TEST_F(AsyncServicesTest, AReviewTicketLaunchesOnce) {
    ReviewClient client;
    std::optional<ReviewTicket> ticket;
    std::optional<ReviewErrorCode> requestCode, launchCode;
    client.RequestReviewFlow([&](std::optional<ReviewTicket> t, ReviewErrorCode c) {
        ticket = t;
        requestCode = c;
    });
    EXPECT_FALSE(requestCode.has_value());
    ctx.Seconds(1);
    ASSERT_EQ(requestCode, std::optional<ReviewErrorCode>(ReviewErrorCode::NoError));
    ASSERT_TRUE(ticket.has_value());

    client.LaunchReviewFlow(*ticket, [&](ReviewErrorCode c) { launchCode = c; });
    ctx.Seconds(1);
    EXPECT_EQ(launchCode, std::optional<ReviewErrorCode>(ReviewErrorCode::NoError));
    // The first launch used up the ticket, so the same ticket now gives InvalidRequest.
    client.LaunchReviewFlow(*ticket, [&](ReviewErrorCode c) { launchCode = c; });
    ctx.Seconds(1);
    EXPECT_EQ(launchCode, std::optional<ReviewErrorCode>(ReviewErrorCode::InvalidRequest));

    ASSERT_NE(Events::Find("review", "request_review_flow"), nullptr);
    // The request, the good launch and the refused launch each leave a record; the third carries
    // the error.
    EXPECT_EQ(Events::Count(), 3);
    EXPECT_EQ(*Events::All()[2].Param("error")->If<std::string>(), "InvalidRequest");
}

TEST_F(AsyncServicesTest, AFailedReviewRequestGivesNoTicketAndNamesItsError) {
    UseDataDir();
    data.Write("settings.json", R"({"review": {"requestError": "StoreNotFound"}})");
    Settings::Reload();
    // Starts with a ticket in place, so finding it empty later proves that the callback passed
    // none.
    std::optional<ReviewTicket> ticket{ReviewTicket{99}};
    std::optional<ReviewErrorCode> code;
    // The client is a temporary that is gone before the answer arrives, so the pending request
    // must not depend on it.
    ReviewClient().RequestReviewFlow([&](std::optional<ReviewTicket> t, ReviewErrorCode c) {
        ticket = t;
        code = c;
    });
    ctx.Seconds(1);
    EXPECT_FALSE(ticket.has_value());
    ASSERT_TRUE(code.has_value());
    EXPECT_STREQ(ReviewErrorCodeName(*code), "StoreNotFound");
}

}  // namespace

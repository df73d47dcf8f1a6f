// The event sink and the analytics services that report into it.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/Time.h"
#include "platform/services/Analytics.h"
#include "platform/services/Events.h"
#include "tests/services/ServicesTest.h"

namespace {
using nlohmann::ordered_json;

// Checks the event sink at both of its ends, the records in memory and the lines of events.jsonl,
// and then the analytics services that feed it. A service call becomes one record with a service,
// a kind, a name and ordered parameters; the record is kept in memory and, while a data dir is
// set, also appended to that dir's file as one line of JSON. Tests that read the file therefore
// choose a data dir before they report, and the others look at memory alone. GameAnalytics and
// ByteBrew must be initialised before their events count.
class EventsTest : public ServicesTest {};

TEST_F(EventsTest, AReportBecomesOneEscapedJsonLineInOrder) {
    UseDataDir();
    ctx.Frames(6);
    // Taken with no frame between it and the report, so the record's time can be compared for
    // equality.
    const double t1 = Time::realtimeAsDouble;
    // Quotes, backslashes, control characters, non-ASCII and a stray byte that is not UTF-8.
    const std::string tricky = "say \"hi\"\\path\n\ttab\x01 Zürich ✓ \xff end";
    FirebaseAnalytics::LogEvent("ad_impression", {{"ad_platform", "AppLovin"},
                                                  {"ad_source", tricky},
                                                  {"ad_unit_name", "unit"},
                                                  {"ad_format", "Interstitial"},
                                                  {"value", 0.0015},
                                                  {"currency", "USD"}});
    // Lets the clock move on, since the second record's time is expected to be strictly later.
    ctx.Frames(3);
    // Here the awkward text is the name, where the first record had it as a parameter value, so
    // both places are checked for escaping. The keys are deliberately out of alphabetical order
    // and carry an integer, a flag and a fraction.
    Events::Record("gameanalytics", "progression", tricky, {{"z", int64_t{-7}}, {"a", true}, {"m", 2.5}});

    auto lines = ReadLines(data.File("events.jsonl"));
    // The text contains a newline; written unescaped it would split its record and give more than
    // two lines.
    ASSERT_EQ(lines.size(), 2u);
    std::vector<ordered_json> parsed;
    for (auto& l : lines) {
        // Checking first reports a malformed line with its text, where parse would throw.
        ASSERT_TRUE(ordered_json::accept(l)) << l;
        parsed.push_back(ordered_json::parse(l));
    }

    const ordered_json& first = parsed[0];
    EXPECT_EQ(first["service"], "firebase");
    EXPECT_EQ(first["kind"], "event");
    EXPECT_EQ(first["name"], "ad_impression");
    EXPECT_DOUBLE_EQ(first["t"].get<double>(), t1);
    std::vector<std::string> keys;
    // ordered_json keeps the keys as they stand in the file. The library's default json type sorts
    // them, which would hide the order being tested.
    for (auto& [k, v] : first["params"].items()) keys.push_back(k);
    EXPECT_EQ(keys, (std::vector<std::string>{"ad_platform", "ad_source", "ad_unit_name", "ad_format",
                                              "value", "currency"}));
    EXPECT_DOUBLE_EQ(first["params"]["value"].get<double>(), 0.0015);
    // Everything but the stray byte survives exactly.
    std::string source = first["params"]["ad_source"];
    // The lone byte FF comes back as the three bytes EF BF BD, the UTF-8 form of the replacement
    // character U+FFFD. The space after \xBD matters: without it the e of "end" would be read as
    // another hex digit.
    EXPECT_EQ(source, "say \"hi\"\\path\n\ttab\x01 Zürich ✓ \xEF\xBF\xBD end");

    const ordered_json& second = parsed[1];
    EXPECT_EQ(second["service"], "gameanalytics");
    EXPECT_EQ(second["name"].get<std::string>(), source);
    EXPECT_GT(second["t"].get<double>(), first["t"].get<double>());
    // Compares the exact text, so -7 must stay a whole number, true a flag, and the order z, a, m
    // must hold.
    EXPECT_EQ(second["params"].dump(), R"({"z":-7,"a":true,"m":2.5})");

    // Memory holds the same records, with the original bytes.
    ASSERT_EQ(Events::Count(), 2);
    ASSERT_EQ(Events::All().size(), 2u);
    // The stray byte is still here, so the replacement is made for the written line and not in the
    // record.
    EXPECT_EQ(Events::All()[1].name, tricky);
    const EventRecord* found = Events::Find("firebase", "ad_impression");
    ASSERT_NE(found, nullptr);
    ASSERT_NE(found->Param("currency"), nullptr);
    EXPECT_EQ(*found->Param("currency")->If<std::string>(), "USD");
}

TEST_F(EventsTest, NothingReachesTheDiskWithoutADataDir) {
    const auto cwd = std::filesystem::current_path();
    Events::Record("firebase", "event", "no_dir");
    EXPECT_EQ(Events::Count(), 1);
    // These are the two places a path built without a directory could end up: the bare name falls
    // in the current directory, and a name joined with a slash falls in the root.
    EXPECT_FALSE(std::filesystem::exists(cwd / "events.jsonl"));
    EXPECT_FALSE(std::filesystem::exists("/events.jsonl"));

    // With a data dir the next one goes there; dropping the dir again stops the writing.
    UseDataDir();
    Events::Record("firebase", "event", "with_dir");
    Paths::SetDataDir("");
    Events::Record("firebase", "event", "no_dir_again");
    auto lines = ReadLines(data.File("events.jsonl"));
    // Three events were recorded but only the middle one had a directory. The one recorded before
    // UseDataDir is not written afterwards.
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("with_dir"), std::string::npos);
    EXPECT_EQ(Events::Count(), 2);
}

TEST_F(EventsTest, EachDataDirGetsItsOwnFileAppendedTo) {
    // A local, so it is removed when the test body ends, before the fixture is torn down; that is
    // why the reset at the end cannot be left to the fixture.
    TempDir other;
    // Stands for the file of an earlier run; opening it in a mode that truncates would lose this
    // line.
    data.Write("events.jsonl", "{\"earlier\":\"run\"}\n");
    UseDataDir();
    Events::Record("bytebrew", "event", "a");
    Paths::SetDataDir(other.path());
    Events::Record("bytebrew", "event", "b");
    // Going back to a directory used before must append again: the file ends up with the earlier
    // line, then a, then c.
    Paths::SetDataDir(data.path());
    Events::Record("bytebrew", "event", "c");

    auto here = ReadLines(data.File("events.jsonl"));
    ASSERT_EQ(here.size(), 3u);
    EXPECT_EQ(here[0], "{\"earlier\":\"run\"}");
    EXPECT_EQ(ordered_json::parse(here[1])["name"], "a");
    EXPECT_EQ(ordered_json::parse(here[2])["name"], "c");
    auto there = ReadLines(other.File("events.jsonl"));
    ASSERT_EQ(there.size(), 1u);
    EXPECT_EQ(ordered_json::parse(there[0])["name"], "b");
    Services::Reset();  // closes the file before `other` goes
}

TEST_F(EventsTest, AnUnwritableDataDirKeepsEventsInMemoryWithOneError) {
    // The parent directory does not exist either, and opening a file for writing does not create
    // directories, so the open fails.
    Paths::SetDataDir(data.File("missing/deeper"));
    Events::Record("firebase", "event", "one");
    Events::Record("firebase", "event", "two");
    EXPECT_EQ(Events::Count(), 2);
    // Both records lacked a file, yet the failure is logged once, so a bad directory does not fill
    // the log with a line per event.
    EXPECT_EQ(ctx.log().Count("events: cannot open"), 1);
}

TEST_F(EventsTest, EachServiceReportsUnderItsOwnServiceAndKind) {
    // Without these two starts the GameAnalytics and ByteBrew rows would record nothing.
    GameAnalytics::Initialize();
    ByteBrew::Initialize();
    struct Case {
        std::function<void()> report;
        const char* service;
        const char* kind;
        const char* name;
        // Compared as a whole, so a missing, extra or reordered parameter fails the row.
        EventParams params;
    };
    std::vector<Case> cases = {
        {[] { FirebaseAnalytics::LogEvent("Max_Interstitial_Show"); },
         "firebase",
         "event",
         "Max_Interstitial_Show",
         {}},
        {[] { FirebaseAnalytics::SetUserProperty(FirebaseAnalytics::UserPropertySignUpMethod, "Google"); },
         "firebase",
         "property",
         "sign_up_method",
         {{"value", "Google"}}},
        {[] {
             // The name goes through unchanged and the status is recorded beside it as a
             // parameter.
             GameAnalytics::NewProgressionEvent(GAProgressionStatus::Complete, "CareerMode_Complete_Level_3");
         },
         "gameanalytics",
         "progression",
         "CareerMode_Complete_Level_3",
         {{"status", "Complete"}}},
        {[] {
             // The last argument becomes the record's name, while the action, the type and the
             // network go into the parameters as text.
             GameAnalytics::NewAdEvent(GAAdAction::FailedShow, GAAdType::RewardedVideo, "Admob",
                                       "Rewarded_Failed");
         },
         "gameanalytics",
         "ad",
         "Rewarded_Failed",
         {{"action", "FailedShow"}, {"type", "RewardedVideo"}, {"sdk", "Admob"}}},
        {[] { GameAnalytics::NewDesignEvent("Tuning", 2.0); },
         "gameanalytics",
         "design",
         "Tuning",
         {{"value", 2.0}}},
        {[] { AppMetrica::ReportEvent("GameData", R"({"Rewarded_Placement":"TryCar"})"); },
         "appmetrica",
         "event",
         "GameData",
         {{"value", R"({"Rewarded_Placement":"TryCar"})"}}},
        {[] {
             // The caller gives no event name here, so the record carries the fixed name
             // "ad_revenue". The ad type is written in lower case, unlike the GameAnalytics one
             // above.
             AppMetrica::ReportAdRevenue(
                 {0.0015, "USD", AppMetricaAdType::Mrec, "LocalNetwork", "unit", "shop"});
         },
         "appmetrica",
         "revenue",
         "ad_revenue",
         {{"amount", 0.0015},
          {"currency", "USD"},
          {"ad_type", "mrec"},
          {"ad_network", "LocalNetwork"},
          {"ad_unit_id", "unit"},
          {"placement", "shop"}}},
        {[] {
             // The first field, the source, becomes the name; the other four become parameters.
             Adjust::TrackAdRevenue({"admob_sdk", 0.0015, "USD", "Admob", "Rewarded_unit"});
         },
         "adjust",
         "revenue",
         "admob_sdk",
         {{"amount", 0.0015}, {"currency", "USD"}, {"network", "Admob"}, {"unit", "Rewarded_unit"}}},
        {[] {
             // A parameter with an empty value is kept and not left out.
             ByteBrew::NewCustomEvent("ThirdPartyAttribution", {{"Network", "Organic"}, {"Campaign", ""}});
         },
         "bytebrew",
         "event",
         "ThirdPartyAttribution",
         {{"Network", "Organic"}, {"Campaign", ""}}},
    };
    for (auto& c : cases) {
        // Leaves the row's own record as the only one, which is what allows index 0 below.
        Events::Clear();
        c.report();
        ASSERT_EQ(Events::Count(), 1) << c.name;
        const EventRecord& r = Events::All()[0];
        EXPECT_EQ(r.service, c.service) << c.name;
        EXPECT_EQ(r.kind, c.kind) << c.name;
        EXPECT_EQ(r.name, c.name);
        EXPECT_EQ(r.params, c.params) << c.name;
    }
}

TEST_F(EventsTest, ServicesThatNeedStartingDropEventsUntilStarted) {
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "CareerMode_Start_Level_1");
    GameAnalytics::NewDesignEvent("early");
    ByteBrew::NewCustomEvent("early");
    EXPECT_EQ(Events::Count(), 0);
    // Two GameAnalytics events were dropped above, but the warning is given once for the service.
    EXPECT_EQ(ctx.log().Count("gameanalytics: event dropped"), 1);
    EXPECT_EQ(ctx.log().Count("bytebrew: event dropped"), 1);

    GameAnalytics::Initialize();
    GameAnalytics::NewProgressionEvent(GAProgressionStatus::Start, "CareerMode_Start_Level_1");
    // One and not three: starting the service does not replay what was dropped before it.
    EXPECT_EQ(Events::Count(), 1);
}

TEST_F(EventsTest, CollectionOffDropsFirebaseReports) {
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(false);
    FirebaseAnalytics::LogEvent("Organic_User");
    FirebaseAnalytics::SetUserProperty("sign_up_method", "Google");
    EXPECT_EQ(Events::Count(), 0);
    FirebaseAnalytics::SetAnalyticsCollectionEnabled(true);
    FirebaseAnalytics::LogEvent("Organic_User");
    // Turning collection back on lets new reports through but does not bring back the two dropped
    // while it was off.
    EXPECT_EQ(Events::Count(), 1);
}

// What a real service would refuse still reaches the sink, with a warning the developer sees.
TEST_F(EventsTest, ValuesTheServicesWouldRefuseAreRecordedWithAWarning) {
    FirebaseAnalytics::LogEvent("Distance_Covered_2.5");
    // Sent twice on purpose: both are recorded, while the warning below is expected once for the
    // name.
    FirebaseAnalytics::LogEvent("Distance_Covered_2.5");
    FirebaseAnalytics::LogEvent("RateUs_Stars_4");
    // The quote after Career closes the key early, so Mode stands where a colon is due and the
    // text is not JSON. The next line is the same report in valid form.
    AppMetrica::ReportEvent("GameData", R"({"Career"Mode":{"Level_1":"Start"}})");
    AppMetrica::ReportEvent("GameData", R"({"CareerMode":{"Level_1":"Start"}})");
    EXPECT_EQ(Events::Count(), 5);
    EXPECT_EQ(ctx.log().Count("would reject the event name \"Distance_Covered_2.5\""), 1);
    // The control case: digits and underscores alone raise no warning, so it is the dot in the
    // other name that does.
    EXPECT_EQ(ctx.log().Count("RateUs_Stars_4"), 0);
    EXPECT_EQ(ctx.log().Count("is not valid JSON"), 1);
}

}  // namespace

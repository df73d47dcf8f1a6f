// Remote configuration through Firebasecall: the offline first start, each way
// a fetch can end, the checks on every remote value, and the event channel.
#include <ostream>
#include <string>
#include <vector>

#include "ads/AdsManager.h"
#include "core/GameManager.h"
#include "core/PrefsManager.h"
#include "level/UiManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/services/Analytics.h"
#include "platform/services/Events.h"
#include "platform/services/Settings.h"
#include "services/Firebasecall.h"
#include "tests/services/ServicesTest.h"

namespace {

// The seven remote keys' statics as the game reads them, in table order.
EventParams Statics() {
    // Gathers the statics under their remote keys so that one comparison covers all seven. Some
    // keys and fields differ in name: AdFrequency lands in TimeDurationThreshold, AutoMissionPanel
    // in reminderInterval and RateUsPannelTime in RateUsTime.
    return {{"FailOverAds", AdsManager::failOverAds},
            {"AdFrequency", static_cast<int64_t>(AdsManager::TimeDurationThreshold)},
            {"AutoMissionPanel", GameManager::reminderInterval},
            {"AutoAcceptMission", GameManager::AutoAcceptMission},
            {"MissionReminder", GameManager::MissionReminder},
            {"UnlockMode", GameManager::UnlockMode},
            {"RateUsPannelTime", GameManager::RateUsTime}};
}

// Interval 20 s, no fall-back, reminder every 90 s, no auto-accept, reminders on, unlock mode 0, no rate-us.
const EventParams kBuiltIn = {{"FailOverAds", false},      {"AdFrequency", 20},
                              {"AutoMissionPanel", 90.0f}, {"AutoAcceptMission", false},
                              {"MissionReminder", true},   {"UnlockMode", 0.0f},
                              {"RateUsPannelTime", 0.0f}};

// Every key away from its built-in value.
const char* kSevenKeys = R"({"FailOverAds": true, "AdFrequency": 45, "AutoMissionPanel": 120,
    "AutoAcceptMission": true, "MissionReminder": false, "UnlockMode": 1, "RateUsPannelTime": 300})";

// The lines of the fetch's end, of which each run logs its own and none of the others.
const char* const kFetchLines[] = {"Fetch canceled.",
                                   "Fetch encountered an error.",
                                   "Fetch throttled until ",
                                   "Fetch failed for unknown reason",
                                   "Latest Fetch call still pending.",
                                   "Remote data loaded and ready (last fetch time ",
                                   "Could not resolve all Firebase dependencies: "};

// Start() lays down the documents and adds the component, the test then advances the clock, and
// the outcome is read from the game's statics, the component, the log and the event sink. Nothing
// is fetched until time is advanced, so a test can also act between the start and the dependency
// check.
class FirebasecallTest : public ServicesTest {
protected:
    // Data-dir files first, then the run starts with a player who accepted the policy.
    void Start(const char* remoteConfig, const char* settings = nullptr) {
        // A null argument writes no file, which is how the row without a document is made.
        if (remoteConfig) data.Write("remote_config.json", remoteConfig);
        if (settings) data.Write("settings.json", settings);
        UseDataDir();
        PrefsManager::SetPrivacyPolicy(1);
        firebase = ctx.Create("Analytics")->AddComponent<Firebasecall>();
    }
    // Past the dependency check, the defaults, the fetch and the activation.
    void UntilFetched() {
        // The configured delay plus half a second. The margin has to cover the dependency check
        // that runs before the fetch and answers within 0.3 s; by default the total is 1.5 s.
        ctx.Seconds(static_cast<float>(Settings::GetDouble("remoteConfig.fetchDelay", 1)) + 0.5f);
    }
    // Counts the warnings that contain the text. An empty text is found in every line, so passing
    // one counts all warnings, whatever they say.
    int Warnings(const std::string& text) {
        int n = 0;
        for (auto& l : ctx.log().lines())
            n += l.level == LogLevel::Warning && l.text.find(text) != std::string::npos;
        return n;
    }
    // Leaves out the user property, which also goes to the sink under firebase but with another
    // kind.
    std::vector<std::string> FirebaseEventNames() {
        std::vector<std::string> names;
        for (auto& r : Events::All())
            if (r.service == "firebase" && r.kind == "event") names.push_back(r.name);
        return names;
    }

    // Null until Start() has run, so each test calls that first.
    Firebasecall* firebase = nullptr;
};

// ---------------------------------------------------------------- fetches that apply nothing

struct FailedStart {
    // Also serves as the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* id;
    const char* remoteConfig;  // the data dir's document, or none
    // Null leaves settings.json unwritten, so the run uses the fallback values.
    const char* settings;
    std::vector<std::string> lines;  // of kFetchLines, each once
    const char* outcome;
};
// Test listings name the row, not its bytes.
void PrintTo(const FailedStart& row, std::ostream* os) { *os << row.id; }

// From the third row on, each row supplies the valid seven-key document, so values that stay
// built-in there are due to the failure and not to a lack of values. An error can log two lines,
// the general one and its reason; "OtherReason" expects the general one alone.
const FailedStart kFailedStarts[] = {
    {"NoDocument",
     nullptr,
     nullptr,
     {"Fetch encountered an error.", "Fetch failed for unknown reason"},
     "error"},
    {"BrokenDocument",
     "{\"AdFrequency\": ",
     nullptr,
     {"Fetch encountered an error.", "Fetch failed for unknown reason"},
     "error"},
    {"ServerError",
     kSevenKeys,
     R"({"remoteConfig": {"failure": "error"}})",
     {"Fetch encountered an error.", "Fetch failed for unknown reason"},
     "error"},
    {"Throttled",
     kSevenKeys,
     R"({"remoteConfig": {"throttleSeconds": 60}})",
     {"Fetch encountered an error.", "Fetch throttled until "},
     "throttled"},
    {"OtherReason",
     kSevenKeys,
     R"({"remoteConfig": {"failure": "other"}})",
     {"Fetch encountered an error."},
     "failed"},
    {"Pending",
     kSevenKeys,
     R"({"remoteConfig": {"failure": "pending"}})",
     {"Latest Fetch call still pending."},
     "pending"},
    {"Cancelled",
     kSevenKeys,
     R"({"remoteConfig": {"failure": "cancelled"}})",
     {"Fetch canceled."},
     "cancelled"},
    {"DependenciesMissing",
     kSevenKeys,
     R"({"firebase": {"dependencyStatus": "UnavailableMissing"}})",
     {"Could not resolve all Firebase dependencies: UnavailableMissing"},
     "unavailable"},
};

// Takes the parameter through WithParamInterface because FirebasecallTest is already a test
// fixture; TestWithParam would bring in a second Test base.
class FailedStartTest : public FirebasecallTest, public ::testing::WithParamInterface<FailedStart> {};

TEST_P(FailedStartTest, LogsItsLineAndKeepsTheBuiltInValues) {
    const FailedStart& row = GetParam();
    Start(row.remoteConfig, row.settings);
    UntilFetched();
    // A second attempt in this time would log its line again and break the exact counts below.
    ctx.Seconds(5);  // nothing retries

    // This rules out the in-app defaults too, not only the document's values: applying those would
    // give an AdFrequency of 0 and turn FailOverAds on.
    EXPECT_EQ(Statics(), kBuiltIn);
    EXPECT_FALSE(firebase->isFailOverAds);
    // The component keeps its own copy, which is still 0 here while the game's static stands at
    // 20. A successful fetch fills both.
    EXPECT_EQ(firebase->AdFrequency, 0);
    EXPECT_EQ(firebase->FetchOutcome(), row.outcome);
    for (const char* line : kFetchLines) {
        bool expected = false;
        // Matches by prefix because a row may hold more than the table entry: "Could not resolve
        // all Firebase dependencies: UnavailableMissing" starts with an entry that ends at the
        // colon.
        for (auto& l : row.lines) expected = expected || l.rfind(line, 0) == 0;
        // The lines a row does not list must be absent, so an outcome that also logs another's
        // line fails.
        EXPECT_EQ(ctx.log().Count(line), expected ? 1 : 0) << line;
    }
    // The prefix match above does not see the text after the entry, such as the dependency status,
    // so the full line is looked for here.
    for (auto& l : row.lines) EXPECT_TRUE(ctx.log().Contains(l)) << l;
}

INSTANTIATE_TEST_SUITE_P(Table, FailedStartTest, ::testing::ValuesIn(kFailedStarts),
                         [](const ::testing::TestParamInfo<FailedStart>& info) {
                             // Puts the row's id into the test name in place of an index.
                             return std::string(info.param.id);
                         });

TEST_F(FirebasecallTest, AFailedDependencyCheckIsAnErrorAndDropsEveryEvent) {
    Start(kSevenKeys, R"({"firebase": {"dependencyStatus": "UnavailableOther"}})");
    UntilFetched();
    // The table test looks at the text alone; this one also pins the level.
    EXPECT_TRUE(ctx.log().ContainsAt(LogLevel::Error,
                                     "Could not resolve all Firebase dependencies: UnavailableOther"));
    EXPECT_EQ(firebase->dependencyStatus, DependencyStatus::UnavailableOther);
    EXPECT_FALSE(firebase->firebaseInitialized);
    // The check has already answered here, so these events are refused because it failed, not
    // because they came too early.
    firebase->Event("Organic_User");
    firebase->Event("ad_impression", {{"value", 0.5}});
    EXPECT_EQ(Events::Count(), 0) << "not even the user property";
}

TEST_F(FirebasecallTest, AnEventBeforeInitialisationIsDroppedAndOneAfterGoesOut) {
    Start(kSevenKeys);
    firebase->Event("Organic_User");
    EXPECT_EQ(Events::Count(), 0);
    // Long enough for the check but short of the default fetch delay of 1 s: events may go out
    // before the remote values arrive.
    ctx.Seconds(0.3f);  // the dependency check answered
    ASSERT_TRUE(firebase->firebaseInitialized);
    firebase->Event("Organic_User");
    // One name and not two, so the early event was dropped for good and not held until
    // initialisation.
    EXPECT_EQ(FirebaseEventNames(), std::vector<std::string>{"Organic_User"});
    // The test never sets this property; it comes from the component itself.
    const EventRecord* property = Events::Find("firebase", FirebaseAnalytics::UserPropertySignUpMethod);
    ASSERT_NE(property, nullptr);
    EXPECT_EQ(*property->Param("value")->If<std::string>(), "Google");
}

// ---------------------------------------------------------------- fetches that apply values

TEST_F(FirebasecallTest, ADocumentWithTheSevenKeysAppliesThem) {
    Start(kSevenKeys);
    UntilFetched();
    EXPECT_EQ(Statics(), (EventParams{{"FailOverAds", true},
                                      {"AdFrequency", 45},
                                      {"AutoMissionPanel", 120.0f},
                                      {"AutoAcceptMission", true},
                                      {"MissionReminder", false},
                                      {"UnlockMode", 1.0f},
                                      {"RateUsPannelTime", 300.0f}}));
    // The values go to the component's own fields as well as to the statics.
    EXPECT_TRUE(firebase->isFailOverAds);
    EXPECT_EQ(firebase->AdFrequency, 45);
    EXPECT_EQ(firebase->FetchOutcome(), "applied");
    EXPECT_EQ(ctx.log().Count("Remote data loaded and ready (last fetch time "), 1);
    EXPECT_EQ(Warnings(""), 0);
    // The in-app defaults were registered in table order.
    std::vector<std::string> keys;
    // Walks the defaults in their stored order, so the comparison below fails if a key is missing
    // or moved.
    for (auto& [k, v] : firebase->defaults) keys.push_back(k);
    EXPECT_EQ(keys,
              (std::vector<std::string>{"FailOverAds", "AdFrequency", "AutoMissionPanel", "AutoAcceptMission",
                                        "MissionReminder", "UnlockMode", "RateUsPannelTime"}));
}

// A server that answers without the keys: the in-app defaults, except the
// reminder period of 0, which is out of range and leaves 90 without a warning.
TEST_F(FirebasecallTest, ADocumentWithoutTheKeysAppliesTheInAppDefaults) {
    // The key means nothing to the game, but it makes the document valid, so the fetch succeeds.
    Start(R"({"Unrelated": 1})");
    UntilFetched();
    // Not the same as a failed fetch: the in-app defaults replace the built-in values, so
    // FailOverAds and AutoAcceptMission become true and the ad interval drops from 20 to 0.
    EXPECT_EQ(Statics(), (EventParams{{"FailOverAds", true},
                                      {"AdFrequency", 0},
                                      {"AutoMissionPanel", 90.0f},
                                      {"AutoAcceptMission", true},
                                      {"MissionReminder", true},
                                      {"UnlockMode", 0.0f},
                                      {"RateUsPannelTime", 0.0f}}));
    EXPECT_EQ(Warnings(""), 0);
    EXPECT_TRUE(ctx.log().Contains("In-app default \"AutoMissionPanel\" = \"0\""));
}

// Each bad value is refused with one warning naming its key; the good ones beside it still land.
TEST_F(FirebasecallTest, BadValuesKeepWhatWasInForceWithOneWarningEach) {
    Start(R"({"FailOverAds": false, "AdFrequency": -5, "AutoMissionPanel": 5, "AutoAcceptMission": "yes",
              "MissionReminder": "abc", "UnlockMode": 7, "RateUsPannelTime": -5})");
    UntilFetched();
    // A refused key falls back to the value in force, not to its in-app default: AdFrequency stays
    // at 20, although its default is 0. AutoAcceptMission was false before, so its true shows that
    // "yes" was taken.
    EXPECT_EQ(Statics(), (EventParams{{"FailOverAds", false},
                                      {"AdFrequency", 20},
                                      {"AutoMissionPanel", 90.0f},
                                      {"AutoAcceptMission", true},
                                      {"MissionReminder", true},
                                      {"UnlockMode", 0.0f},
                                      {"RateUsPannelTime", -5.0f}}))
        << "\"yes\" is a flag and -5 s of rate-us means never";
    // The warning quotes the key with the value as it was sent, so a developer can find it in the
    // document.
    for (const char* key : {"\"AdFrequency\" = \"-5\"", "\"AutoMissionPanel\" = \"5\"",
                            "\"MissionReminder\" = \"abc\"", "\"UnlockMode\" = \"7\""})
        EXPECT_EQ(Warnings(key), 1) << key;
    // The loop found four; a total of four shows that no other key was refused.
    EXPECT_EQ(Warnings("Remote value"), 4);
    EXPECT_EQ(Warnings("keeping 20"), 1);
}

TEST_F(FirebasecallTest, AFractionalNumberIsNotAWholeNumber) {
    Start(R"({"AdFrequency": 2.5, "UnlockMode": "2", "RateUsPannelTime": 3601})");
    UntilFetched();
    // Refused outright: rounding or cutting 2.5 would have given 2 or 3.
    EXPECT_EQ(AdsManager::TimeDurationThreshold, 20);
    EXPECT_EQ(GameManager::UnlockMode, 2) << "a whole number sent as text reads as one";
    // 3601 is above the accepted range, so the built-in 0 stays; the seven-key document shows that
    // 300 is accepted.
    EXPECT_EQ(GameManager::RateUsTime, 0);
    EXPECT_EQ(Warnings("\"AdFrequency\" = \"2.5\""), 1);
    EXPECT_EQ(Warnings("\"RateUsPannelTime\" = \"3601\""), 1);
}

TEST_F(FirebasecallTest, ARemoteRateUsTimeOf30TurnsThePromptOn30SecondsAfterTheGameplayUiStarts) {
    Start(R"({"RateUsPannelTime": 30})");
    // The remote value has to be in place before the UI exists, since the prompt's delay is
    // measured from the UI's start.
    UntilFetched();
    ASSERT_EQ(GameManager::RateUsTime, 30);
    auto* go = ctx.Create("UI");
    auto* prompt = ctx.Create("RateUs", go->transform());
    // Switched off first, so finding it active later can only come from the delay running out.
    prompt->SetActive(false);
    // The prompt is assigned before the frame in which the UI starts.
    go->AddComponent<UiManager>()->rateUsAfterDelay = prompt;
    ctx.Frames(1);  // the UI starts
    // The two waits bracket the 30 s: at 29.8 s the prompt must still be off, and at 30.2 s it
    // must be on. The 0.2 s on each side leaves room for the length of a frame.
    ctx.Seconds(29.8f);
    EXPECT_FALSE(prompt->activeSelf());
    ctx.Seconds(0.4f);
    EXPECT_TRUE(prompt->activeSelf());
}

// A copy made by a later scene goes before it does anything: one fetch, one owner.
TEST_F(FirebasecallTest, ASecondInstanceDestroysItselfAndFetchesNothing) {
    Start(kSevenKeys);
    // Gives the first instance a frame to itself before the copy appears.
    ctx.Frames(1);
    auto* copyObject = ctx.Create("Analytics");
    copyObject->AddComponent<Firebasecall>();
    // A Ref can be asked after the object is destroyed and then gives null; the raw pointer would
    // dangle.
    Ref<GameObject> copyRef = copyObject;
    EXPECT_EQ(Firebasecall::Instance.get(), firebase);
    UntilFetched();
    EXPECT_FALSE(copyRef.get()) << "the copy's object is gone";
    // A fetch by the copy would log this line a second time.
    EXPECT_EQ(ctx.log().Count("Remote data loaded and ready"), 1);
    EXPECT_EQ(Firebasecall::Instance.get(), firebase);
    // The property is recorded when the component initialises, so two records would mean that the
    // copy got that far.
    EXPECT_EQ(Events::Count(), 1) << "one user property";
}

// ---------------------------------------------------------------- names and parameters

struct NameCase {
    const char* sent;
    const char* out;  // empty: dropped with a warning
};

TEST_F(FirebasecallTest, NamesAreMadeToFitTheAnalyticsRuleOrDroppedWithOneWarning) {
    Start(kSevenKeys);
    // Names are judged once the dependency check has answered; before that every event is dropped,
    // whatever its name.
    ctx.Seconds(0.3f);
    // A character other than an ASCII letter, digit or underscore becomes one underscore, even if
    // it takes two bytes as ü does. What stands before the first letter is removed, so "9Lives"
    // gives "Lives" and "123" leaves nothing. The result is cut to 40 characters. The reserved
    // beginnings firebase_, google_ and ga_ are refused after that removal, which is why
    // "_ga_session" is dropped as well.
    const NameCase cases[] = {
        {"Distance_Covered_2.5", "Distance_Covered_2_5"},
        {"Organic_User", "Organic_User"},
        {"_Shown_", "Shown_"},
        {"_Rewarded_rewardedadearned_Handler 1", "Rewarded_rewardedadearned_Handler_1"},
        {"RateUs_Error_Lunch_-3", "RateUs_Error_Lunch__3"},
        {"9Lives", "Lives"},
        {"Career\"Mode\n_Start", "Career_Mode__Start"},
        {"Zürich_Level", "Z_rich_Level"},
        {"Rewarded_AVeryLongHandlerNameThatGoesOnAndOn_Done", "Rewarded_AVeryLongHandlerNameThatGoesOnA"},
        {"", ""},
        {"__", ""},
        {"123", ""},
        {"firebase_open", ""},
        {"google_ads", ""},
        {"ga_session", ""},
        {"_ga_session", ""},
    };
    for (const auto& c : cases) {
        // Besides the previous row's events this removes the user property recorded at
        // initialisation, so the count of 0 for a dropped name holds.
        Events::Clear();
        ctx.log().Clear();
        firebase->Event(c.sent);
        // Sent again because the two outcomes differ: a usable name goes out each time, while a
        // dropped one warns only the first time.
        firebase->Event(c.sent);
        // Tests the first character, so an empty expected name marks a row that must be dropped.
        if (*c.out) {
            EXPECT_EQ(FirebaseEventNames(), (std::vector<std::string>{c.out, c.out})) << c.sent;
            EXPECT_LE(std::string(c.out).size(), 40u);
            EXPECT_EQ(Warnings(""), 0) << c.sent << ": the service takes what goes out";
        } else {
            EXPECT_EQ(Events::Count(), 0) << c.sent;
            EXPECT_EQ(Warnings("dropped"), 1) << c.sent << ": one warning, however often it is sent";
        }
    }
}

TEST_F(FirebasecallTest, AtMost25ParametersGoAndLongTextIsCutTo100Characters) {
    Start(kSevenKeys);
    ctx.Seconds(0.3f);
    std::vector<AnalyticsParameter> params;
    // Thirty parameters, p0 to p29, five more than may go out.
    for (int i = 0; i < 30; ++i) params.emplace_back("p" + std::to_string(i), static_cast<double>(i));
    // The text is 104 characters in 105 bytes. Cutting at 100 bytes would split the ü and leave
    // half a character; counting characters keeps it whole, in 101 bytes.
    params[0] = {"long", std::string(99, 'a') + "ü" + "tail"};  // the 100th character is two bytes
    Events::Clear();
    firebase->Event("ad_impression", params);
    ASSERT_EQ(Events::Count(), 1);
    const EventRecord& r = Events::All()[0];
    ASSERT_EQ(r.params.size(), 25u);
    // The first 25 are kept in order, so the last is p24, and p25 to p29 are left out.
    EXPECT_EQ(r.params[24].first, "p24");
    EXPECT_EQ(*r.params[0].second.If<std::string>(), std::string(99, 'a') + "ü");
    EXPECT_EQ(*r.params[1].second.If<double>(), 1.0);
    // Leaving out parameters and shortening text are silent, unlike dropping a name.
    EXPECT_EQ(Warnings(""), 0);
}

}  // namespace

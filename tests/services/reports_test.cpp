// Revenue reports of paid impressions, the install's attribution and where it
// goes, and the reporters that every scene brings along.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ads/AppOpenAdManager.h"
#include "content/scenes/Common.h"
#include "core/PrefsManager.h"
#include "platform/GameObject.h"
#include "platform/Scene.h"
#include "platform/services/AdNetworks.h"
#include "platform/services/Analytics.h"
#include "platform/services/Events.h"
#include "platform/services/Settings.h"
#include "platform/store/KeyValueStore.h"
#include "services/AdRevenueReport.h"
#include "services/AdjustCustomEvent.h"
#include "services/AppmetricaAnalytics.h"
#include "services/ByteBrewCustom.h"
#include "services/Firebasecall.h"
#include "tests/services/ServicesTest.h"

namespace {
using Format = AppmetricaAnalytics::AdFormat;

// Start brings the reporters up as a scene would and empties the event log, so a test sees only
// what it causes itself. The tests then pay an impression or wait for the attribution, and compare
// the records in Events with what each service should have received. The small helpers read those
// records without failing on a missing parameter.
class ReportsTest : public ServicesTest {
protected:
    // The reporters as a scene holds them, for a player who accepted the policy;
    // settings (if any) come from the data dir.
    void Start(const char* settings = nullptr) {
        // Written before the directory is put to use, so the reporters already find these settings
        // when they are made.
        if (settings) data.Write("settings.json", settings);
        UseDataDir();
        // The consent has to be stored before the managers are made, so that they start up for a
        // player who accepted.
        PrefsManager::SetPrivacyPolicy(1);
        content::MakeManagers();
        ctx.Seconds(0.3f);  // Firebase is up
        // Drops the records of the start-up itself; the tests count records and address them by
        // index from here on.
        Events::Clear();
    }
    // The extra 0.1 second carries the wait safely past the frame in which the attribution is due.
    float AttributionDelay() {
        return static_cast<float>(Settings::GetDouble("adjust.attributionDelay", 2)) + 0.1f;
    }
    static std::string Text(const EventRecord& r, const char* key) {
        const EventParam* p = r.Param(key);
        return p && p->If<std::string>() ? *p->If<std::string>() : "<none>";
    }
    // Works like Text for numbers. The -1 cannot be mistaken for a real amount, since the amounts
    // in these tests are positive.
    static double Number(const EventRecord& r, const char* key) {
        const EventParam* p = r.Param(key);
        return p && p->If<double>() ? *p->If<double>() : -1;
    }
    // Turns each record into "service kind name", in the order of sending, so that one comparison
    // checks both which reports went out and their order.
    static std::vector<std::string> Sources() {
        std::vector<std::string> out;
        for (auto& r : Events::All()) out.push_back(r.service + " " + r.kind + " " + r.name);
        return out;
    }
};

// ---------------------------------------------------------------- revenue

TEST_F(ReportsTest, APrimaryImpressionSendsItsThreePartsInOrder) {
    Start();
    struct Case {
        Format format;
        const char* formatName;
        const char* placement;
        const char* adType;
        const char* placementSent;
    };
    // The placement goes out in lower case, and only for interstitial and rewarded adverts:
    // "Level_End" becomes "level_end", while "Menu" on a banner is sent as an empty text.
    const Case cases[] = {
        {Format::Interstitial, "Interstitial", "Level_End", "interstitial", "level_end"},
        {Format::Rewarded, "Rewarded", "TryCar", "rewarded", "trycar"},
        {Format::Rewarded, "Rewarded", "", "rewarded", ""},
        {Format::Banner, "Banner", "Menu", "banner", ""},
        {Format::MREC, "MREC", "Pause", "mrec", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.formatName + std::string(" ") + c.placement);
        // The records are addressed by index below, so each case has to start from an empty log.
        Events::Clear();
        AdInfo info{"unit-7", c.formatName, "LocalNetwork", "", 0.0042};
        AdRevenueReport::Paid(info, c.format, c.placement);
        ASSERT_EQ(Sources(),
                  (std::vector<std::string>{"firebase event ad_impression", "adjust revenue applovin_max_sdk",
                                            "appmetrica revenue ad_revenue"}));
        const EventRecord& firebase = Events::All()[0];
        // Compares the whole parameter list, so an added or lost parameter fails the test as much
        // as a wrong value does.
        EXPECT_EQ(firebase.params, (EventParams{{"ad_platform", "AppLovin"},
                                                {"ad_source", "LocalNetwork"},
                                                {"ad_unit_name", "unit-7"},
                                                {"ad_format", c.formatName},
                                                {"value", 0.0042},
                                                {"currency", "USD"}}));
        const EventRecord& adjust = Events::All()[1];
        // Adjust gets the format name and the unit id joined by an underscore, for example
        // "Interstitial_unit-7".
        EXPECT_EQ(adjust.params, (EventParams{{"amount", 0.0042},
                                              {"currency", "USD"},
                                              {"network", "LocalNetwork"},
                                              {"unit", std::string(c.formatName) + "_unit-7"}}));
        const EventRecord& metrica = Events::All()[2];
        EXPECT_EQ(metrica.params, (EventParams{{"amount", 0.0042},
                                               {"currency", "USD"},
                                               {"ad_type", c.adType},
                                               {"ad_network", "LocalNetwork"},
                                               {"ad_unit_id", "unit-7"},
                                               {"placement", c.placementSent}}));
    }
}

TEST_F(ReportsTest, AFallbackImpressionGoesToAdjustAndAppMetricaInItsOwnCurrency) {
    Start();
    struct Case {
        Format format;
        int64_t micros;
        const char* currency;
        double amount;
        const char* adType;
        const char* placement;
        const char* placementSent;
    };
    // Amounts come in millionths of the currency: 1500 becomes 0.0015 and 2,000,000 becomes 2.0.
    // The currency is passed on without conversion. An app-open advert counts as "other", and its
    // placement "Start" is dropped.
    const Case cases[] = {
        {Format::Interstitial, 1500, "EUR", 0.0015, "interstitial", "Pause", "pause"},
        {Format::Rewarded, 2'000'000, "JPY", 2.0, "rewarded", "", ""},
        {Format::AppOpen, 1500, "USD", 0.0015, "other", "Start", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.currency);
        Events::Clear();
        AdRevenueReport::Paid(AdValue{c.micros, c.currency}, c.format, "admob-unit", c.placement);
        ASSERT_EQ(Sources(),
                  (std::vector<std::string>{"adjust revenue admob_sdk", "appmetrica revenue ad_revenue"}))
            << "no Firebase event for the fall-back network";
        const EventRecord& adjust = Events::All()[0];
        EXPECT_DOUBLE_EQ(Number(adjust, "amount"), c.amount);
        EXPECT_EQ(Text(adjust, "currency"), c.currency);
        const EventRecord& metrica = Events::All()[1];
        EXPECT_DOUBLE_EQ(Number(metrica, "amount"), c.amount);
        EXPECT_EQ(Text(metrica, "currency"), c.currency);
        EXPECT_EQ(Text(metrica, "ad_type"), c.adType);
        // This network name is the same for each case, as AdValue brings only an amount and a
        // currency.
        EXPECT_EQ(Text(metrica, "ad_network"), "Admob_Native");
        EXPECT_EQ(Text(metrica, "ad_unit_id"), "admob-unit");
        EXPECT_EQ(Text(metrica, "placement"), c.placementSent);
    }
}

// The fall-back network pays on its service thread; the report goes out on the main thread.
TEST_F(ReportsTest, AFallbackImpressionPaidOnTheServiceThreadIsReportedFromTheMainThread) {
    Start();
    // No splash here, so the app-open advert's cold-start chance is spent: it is held, not shown.
    AppOpenAdManager::Instance()->isFirstShow = true;
    // With a fill rate of 1 the simulated load is not left to chance. The currency and amount set
    // next are the ones the reports must show.
    AdSimulation::Fallback().fillRate = 1;
    AdSimulation::Fallback().currency = "EUR";
    AdSimulation::Fallback().revenueMicros = 1500;
    FallbackAdNetwork::Initialise([] {});
    ctx.Seconds(static_cast<float>(AdSimulation::Fallback().initDelay) + 0.1f);
    std::shared_ptr<FallbackAd> ad;
    FallbackAdNetwork::LoadInterstitial(
        "admob-unit", AdRequest{}, [&](std::shared_ptr<FallbackAd> loaded, std::optional<AdError>) {
            // A failed load passes no advert. The pointer outside then stays empty, and the
            // assertion after the wait reports it.
            if (!loaded) return;
            // Attached as soon as the advert is loaded, before Show, so the payment cannot come
            // before there is a listener.
            loaded->paid.AddListener(
                [](const AdValue& v) { AdRevenueReport::Paid(v, Format::Interstitial, "admob-unit"); });
            // Keeps the advert alive after the callback returns, for the whole time it is shown.
            ad = loaded;
        });
    ctx.Seconds(static_cast<float>(AdSimulation::Fallback().loadDelay) + 0.1f);
    ASSERT_TRUE(ad);
    // Removes whatever the initialisation and loading recorded, so that only the payment's two
    // reports remain to compare.
    Events::Clear();
    ad->Show();
    // Frames have to run here for the advert to play to its end and for the report to reach the
    // main thread.
    ctx.Seconds(static_cast<float>(AdSimulation::Fallback().showSeconds) + 0.2f);
    ASSERT_EQ(Sources(),
              (std::vector<std::string>{"adjust revenue admob_sdk", "appmetrica revenue ad_revenue"}));
    EXPECT_EQ(Text(Events::All()[0], "currency"), "EUR");
    EXPECT_DOUBLE_EQ(Number(Events::All()[1], "amount"), 0.0015);
}

TEST(AppMetricaAdType, EachFormatHasItsTypeAndAppOpenIsOther) {
    // The value 42 is no named format. It checks that an unknown format falls back to Other, just
    // as app-open does.
    const std::pair<Format, AppMetricaAdType> cases[] = {
        {Format::Banner, AppMetricaAdType::Banner},
        {Format::MREC, AppMetricaAdType::Mrec},
        {Format::Interstitial, AppMetricaAdType::Interstitial},
        {Format::Rewarded, AppMetricaAdType::Rewarded},
        {Format::AppOpen, AppMetricaAdType::Other},
        {Format::NativeAd, AppMetricaAdType::Native},
        {static_cast<Format>(42), AppMetricaAdType::Other},
    };
    for (auto [format, type] : cases)
        EXPECT_EQ(AppmetricaAnalytics::GetAdType(format), type) << static_cast<int>(format);
}

// ---------------------------------------------------------------- attribution

struct AttributionCase {
    // Becomes the last part of the test's name, so it must be unique and made of letters and
    // digits.
    const char* id;
    // Pasted into the settings JSON as it is and expected back unchanged, so it must need no
    // escaping and be no longer than 100 characters.
    const char* network;
    const char* firebaseEvent;  // or none
    // True if the network must set the IsApplovinCampaign preference; otherwise the key must not
    // exist at all.
    bool applovin;
};

// A network that holds two of the known words shows which one wins: "Organic via Applovin" sets
// the Applovin mark and sends no Organic_User, and "Google Ads ACI Organic" sends only the
// campaign event. A name with none of the words is still stored and sent to ByteBrew, but causes
// no Firebase event.
const AttributionCase kAttributions[] = {
    {"Applovin", "Applovin Campaign", nullptr, true},
    {"Mintegral", "Mintegral", nullptr, false},
    {"TikTok", "TikTok Ads", nullptr, false},
    {"GoogleAdsAci", "Google Ads ACI", "User_From_Advert_Campaign", false},
    {"Organic", "Organic", "Organic_User", false},
    {"NoneOfTheWords", "Facebook Installs", nullptr, false},
    {"ApplovinBeforeOrganic", "Organic via Applovin", nullptr, true},  // the words are tried in order
    {"GoogleBeforeOrganic", "Google Ads ACI Organic", "User_From_Advert_Campaign", false},
};

// WithParamInterface adds only the parameter. TestWithParam would bring in a second
// ::testing::Test base beside the one that ReportsTest already has.
class AttributionTest : public ReportsTest, public ::testing::WithParamInterface<AttributionCase> {};

TEST_P(AttributionTest, IsStoredSentToByteBrewAndNamedByItsNetwork) {
    const AttributionCase& c = GetParam();
    std::string settings = std::string(R"({"adjust": {"attribution": {"network": ")") + c.network +
                           R"(", "campaign": "Spring", "creative": "Red", "adgroup": "Group 2"}}})";
    Start(settings.c_str());
    // Start runs only 0.3 seconds, less than the attribution delay, so nothing may be marked as
    // updated yet.
    EXPECT_FALSE(AdjustCustomEvent::isDataUpdated);
    ctx.Seconds(AttributionDelay());
    EXPECT_TRUE(AdjustCustomEvent::isDataUpdated);
    EXPECT_EQ(Prefs::GetString("SetNetwork"), c.network);
    // Checked apart from the value, because reading with a fallback of 0 cannot tell a missing key
    // from a stored 0.
    EXPECT_EQ(Prefs::HasKey("IsApplovinCampaign"), c.applovin);
    EXPECT_EQ(Prefs::GetInt("IsApplovinCampaign", 0), c.applovin ? 1 : 0);
    // Collects all Firebase events, so a second, unwanted event fails the test too. Where no event
    // is expected, the list must be empty.
    std::vector<std::string> firebase;
    for (auto& r : Events::All())
        if (r.service == "firebase") firebase.push_back(r.name);
    EXPECT_EQ(firebase,
              c.firebaseEvent ? std::vector<std::string>{c.firebaseEvent} : std::vector<std::string>{});
    const EventRecord* bb = Events::Find("bytebrew", "ThirdPartyAttribution");
    ASSERT_NE(bb, nullptr);
    // ByteBrew receives the creative under the name AdSet: "Red" is the creative in the settings
    // above.
    EXPECT_EQ(bb->params,
              (EventParams{
                  {"Network", c.network}, {"Campaign", "Spring"}, {"AdSet", "Red"}, {"AdGroup", "Group 2"}}));
}

INSTANTIATE_TEST_SUITE_P(Table, AttributionTest, ::testing::ValuesIn(kAttributions),
                         [](const ::testing::TestParamInfo<AttributionCase>& info) {
                             // Gives names that end in the case's id, such as "/Organic", instead
                             // of a bare index.
                             return std::string(info.param.id);
                         });

TEST_F(ReportsTest, LongAttributionTextsAreCutTo100CharactersBeforeTheyAreStoredOrSent) {
    // The text is 207 characters long and begins with the word, so the cut at 100 keeps "Organic"
    // and the Firebase event must still be sent.
    const std::string network = "Organic" + std::string(200, 'x');
    const std::string campaign(150, 'c');
    std::string settings = R"({"adjust.attribution.network": ")" + network +
                           R"(", "adjust.attribution.campaign": ")" + campaign + R"("})";
    Start(settings.c_str());
    ctx.Seconds(AttributionDelay());
    EXPECT_EQ(Prefs::GetString("SetNetwork"), network.substr(0, 100));
    const EventRecord* bb = Events::Find("bytebrew", "ThirdPartyAttribution");
    ASSERT_NE(bb, nullptr);
    EXPECT_EQ(Text(*bb, "Network"), network.substr(0, 100));
    EXPECT_EQ(Text(*bb, "Campaign"), campaign.substr(0, 100));
    EXPECT_NE(Events::Find("firebase", "Organic_User"), nullptr);
}

TEST_F(ReportsTest, WithNoAttributionYetNothingIsStoredOrRaised) {
    Start();
    int raised = 0;
    AdjustCustomEvent::OnAttributionSuccess.AddListener([&](const AdjustAttribution&) { ++raised; });
    // Called by hand before the delay has passed. It must log that there is no attribution and
    // leave the preferences, the flag, the listeners and the event log untouched.
    AdjustCustomEvent::Instance.get()->UpdateAttributes();
    EXPECT_EQ(raised, 0);
    EXPECT_FALSE(AdjustCustomEvent::isDataUpdated);
    EXPECT_FALSE(Prefs::HasKey("SetNetwork"));
    EXPECT_EQ(Events::Count(), 0);
    EXPECT_TRUE(ctx.log().Contains("Adjust has no attribution yet"));
}

TEST_F(ReportsTest, AStoredNetworkMarksTheAttributionUpdatedAtCreation) {
    // Has to be stored before Start, because the flag is set when the reporter is created. No
    // attribution arrives in the short time Start runs, so the flag can only come from this
    // preference.
    Prefs::SetString("SetNetwork", "Organic");
    Start();
    EXPECT_TRUE(AdjustCustomEvent::isDataUpdated);
}

// ---------------------------------------------------------------- across scenes

// Every scene brings the reporters along; the copies of later scenes go and the
// first ones keep their statics, so revenue still reaches Adjust.
TEST_F(ReportsTest, AfterTwoSceneLoadsTheFirstReportersStillServe) {
    UseDataDir();
    PrefsManager::SetPrivacyPolicy(1);
    // Each scene gets an index of its own: 10, 11 and 12.
    int index = 10;
    for (const char* name : {"One", "Two", "Three"})
        SceneManager::Register(name, index++, [] { content::MakeManagers(); });
    // Start is not used here, because the reporters have to come from the scenes themselves.
    SceneManager::LoadSceneAsync("One");
    ctx.Frames(3);
    // Remembers the first scene's reporter, to compare with the instance left after two more
    // loads.
    Ref<AdjustCustomEvent> first = AdjustCustomEvent::Instance;
    ASSERT_TRUE(first.get());
    SceneManager::LoadSceneAsync("Two");
    ctx.Frames(3);
    SceneManager::LoadSceneAsync("Three");
    // Also lets the attribution arrive, which must reach one listener although three scenes each
    // made their managers.
    ctx.Seconds(AttributionDelay());

    EXPECT_EQ(AdjustCustomEvent::Instance.get(), first.get());
    EXPECT_EQ(FindObjectsOfType<Firebasecall>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<AdjustCustomEvent>(true).size(), 1u);
    EXPECT_EQ(FindObjectsOfType<ByteBrewCustom>(true).size(), 1u);
    int attributions = 0;
    // The comparison adds 1 for each match, so a copy that was still listening would raise the sum
    // above 1.
    for (auto& r : Events::All()) attributions += r.name == "ThirdPartyAttribution";
    EXPECT_EQ(attributions, 1) << "one listener";
    // The fetch may end well or badly here; each way logs its own line, so the sum of both counts
    // the fetches.
    EXPECT_EQ(
        ctx.log().Count("Remote data loaded and ready") + ctx.log().Count("Fetch encountered an error."), 1)
        << "one fetch";

    // Clears the log so that the Adjust record found below can only come from this payment, made
    // after the later copies are gone.
    Events::Clear();
    AdRevenueReport::Paid(AdInfo{"unit", "Interstitial", "LocalNetwork", "", 0.002}, Format::Interstitial);
    EXPECT_NE(Events::Find("adjust", "applovin_max_sdk"), nullptr);
}

}  // namespace

// Settings: the shipped file, the data-dir overrides, and bad files.
#include <string>
#include <vector>

#include "platform/services/Settings.h"
#include "tests/services/ServicesTest.h"
#include "tests/support/NoAdverts.h"

namespace {

// The files themselves: without the test context's layer (put back afterwards).
class SettingsTest : public ServicesTest {
protected:
    // The base set-up runs first, because the test context puts its own layer in place; cleared
    // any earlier, that layer would come back over the files under test.
    void SetUp() override {
        ServicesTest::SetUp();
        Settings::SetProcessLayer("");
    }
    // The layer belongs to the process and not to the fixture, so it has to be restored here or
    // the next test in the same binary would run without it.
    void TearDown() override {
        Settings::SetProcessLayer(kNoAdvertFills);
        ServicesTest::TearDown();
    }
    // A test may call this again with other text. The path is then the same as before, so the
    // reload is what asks for the file to be read anew.
    void UseContent(const std::string& text) {
        content.Write("settings.json", text);
        Paths::SetContentDir(content.path());
        Settings::Reload();
    }
    // Counts errors since the log was last cleared; warnings are left out.
    int ErrorLines() {
        int n = 0;
        for (auto& l : ctx.log().lines()) n += l.level == LogLevel::Error;
        return n;
    }
    // Kept apart from the data dir, so that two files of the same name can be told apart by their
    // path.
    TempDir content;
};

TEST_F(SettingsTest, TheDataDirFileWinsKeyByKey) {
    UseContent(R"({
        "ads": {"max": {"sdkKey": "content-key", "simulation": {"fillRate": 0.25}}},
        "urls": {"privacyPolicy": "https://example.org/p"},
        "flag": true,
        "ids": ["a", "b"]
    })");
    // One key is given as nested objects and the other as a flat dotted name; both forms must
    // reach the same setting.
    data.Write("settings.json", R"({
        "ads": {"max": {"sdkKey": "player-key"}},
        "urls.privacyPolicy": "https://example.org/q",
        "ids": ["c"]
    })");
    Paths::SetDataDir(data.path());  // a new data dir is picked up without a reload

    EXPECT_EQ(Settings::GetString("ads.max.sdkKey"), "player-key");
    // The data dir's "max" object has no simulation part, so reading 0.25 shows that objects merge
    // leaf by leaf and do not replace each other whole.
    EXPECT_DOUBLE_EQ(Settings::GetDouble("ads.max.simulation.fillRate", -1), 0.25);
    EXPECT_EQ(Settings::GetString("urls.privacyPolicy"), "https://example.org/q");
    EXPECT_TRUE(Settings::GetBool("flag"));
    // Lists do not merge: the result is "c" alone, not "a", "b", "c".
    EXPECT_EQ(Settings::GetStringList("ids"), (std::vector<std::string>{"c"}));
    EXPECT_EQ(Settings::GetString("missing", "fallback"), "fallback");
    // An object with keys under it is not itself a value, so Has denies it.
    EXPECT_FALSE(Settings::Has("ads.max"));
    // Asking for a missing key is no fault and leaves no line in the log.
    EXPECT_EQ(ctx.log().lines().size(), 0u);
}

// The process's own layer (the test context keeps adverts off there) lies over
// the content's file and under the data dir's; text that is no object changes nothing.
TEST_F(SettingsTest, TheProcessLayerLiesBetweenTheContentAndTheDataDir) {
    UseContent(R"({"a": "content", "b": "content", "c": "content"})");
    ASSERT_TRUE(Settings::SetProcessLayer(R"({"b": "layer", "c": "layer"})"));
    // The layer shows at once, with no reload after setting it.
    EXPECT_EQ(Settings::GetString("b"), "layer");
    data.Write("settings.json", R"({"c": "data"})");
    Paths::SetDataDir(data.path());
    EXPECT_EQ(Settings::GetString("a"), "content");
    EXPECT_EQ(Settings::GetString("b"), "layer");
    EXPECT_EQ(Settings::GetString("c"), "data");
    Settings::Reload();  // a reload keeps the layer
    EXPECT_EQ(Settings::GetString("b"), "layer");

    // A list, broken text and a bare number: the first and last are valid JSON but not objects.
    // Each is refused with one error, and the layer set before stays in force.
    for (const char* bad : {"[1, 2]", "{not json", "7"}) {
        ctx.log().Clear();
        EXPECT_FALSE(Settings::SetProcessLayer(bad)) << bad;
        EXPECT_EQ(Settings::GetString("b"), "layer") << bad;
        EXPECT_EQ(ErrorLines(), 1) << bad;
    }
    // This call succeeds and takes the layer away. The data dir's file holds only "c", so "b"
    // falls through to the content.
    ASSERT_TRUE(Settings::SetProcessLayer(""));
    EXPECT_EQ(Settings::GetString("b"), "content");
}

TEST_F(SettingsTest, ABadDataDirFileGivesOneErrorAndKeepsTheContentValues) {
    const char* bad[] = {R"({"ads": {"max": {"sdkKey": "player-key")", R"(["not", "an", "object"])", "",
                         "\xff\xfe",
                         // A number past a double's range: an error like any other, not an abort.
                         R"({"device": {"memoryMB": 1e400}})"};
    for (const char* text : bad) {
        UseContent(R"({"ads": {"max": {"sdkKey": "content-key"}}})");
        data.Write("settings.json", text);
        Paths::SetDataDir(data.path());
        // Cleared between the change of directory and the reload, so that the count below covers
        // one load of the bad file.
        ctx.log().Clear();
        Settings::Reload();
        EXPECT_EQ(Settings::GetString("ads.max.sdkKey"), "content-key") << text;
        // The second read is deliberate: a refused file must not be parsed and reported again at
        // each lookup, so the count stays at one.
        EXPECT_EQ(Settings::GetString("ads.max.sdkKey"), "content-key") << text;
        // An ASSERT, since the next line takes the first log line and needs one to be there.
        ASSERT_EQ(ErrorLines(), 1) << text;
        EXPECT_NE(ctx.log().lines()[0].text.find(data.File("settings.json")), std::string::npos);
    }
}

// A file nested past 64 levels is refused with one error, whatever its size,
// and the values under it stay; 64 levels still read.
TEST_F(SettingsTest, AFileNestedTooDeeplyIsRefusedWithOneError) {
    // n objects inside each other, the innermost {"a": 1}; or n lists.
    auto objects = [](int n) {
        std::string text;
        for (int i = 0; i < n; ++i) text += R"({"a": )";
        text += "1";
        text.append(static_cast<size_t>(n), '}');
        return text;
    };
    // The outer object adds a level of its own: n = 2 gives {"b": [[]]}, three levels deep.
    auto lists = [](int n) {
        return R"({"b": )" + std::string(static_cast<size_t>(n), '[') +
               std::string(static_cast<size_t>(n), ']') + "}";
    };
    struct Case {
        const char* what;
        std::string text;
        bool refused;
    };
    // The pair of 65 and 64 pins the limit exactly. The huge cases are for a reader that recurses
    // once per level, which could run out of stack before it refused them.
    const Case cases[] = {
        {"50,000 objects", objects(50000), true},
        {"65 objects", objects(65), true},
        {"100,000 lists", lists(100000), true},
        {"64 objects", objects(64), false},  // last: its value is read below
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UseContent(R"({"ads": {"max": {"sdkKey": "content-key"}}})");
        data.Write("settings.json", c.text);
        Paths::SetDataDir(data.path());
        ctx.log().Clear();
        Settings::Reload();
        EXPECT_EQ(Settings::GetString("ads.max.sdkKey"), "content-key");
        EXPECT_EQ(ErrorLines(), c.refused ? 1 : 0);
        EXPECT_EQ(ctx.log().Contains("nests deeper than 64 levels"), c.refused);
    }
    // Starts with one "a" and adds 63 more, one name for each of the 64 levels. It reads the file
    // left by the last case, so the order of the cases matters.
    std::string deepest = "a";
    for (int i = 1; i < 64; ++i) deepest += ".a";
    EXPECT_DOUBLE_EQ(Settings::GetDouble(deepest, -1), 1) << "64 levels read as a dotted key";
}

TEST_F(SettingsTest, ABadOrMissingContentFileLeavesTheCallersDefaults) {
    UseContent("{ this is not json");
    EXPECT_EQ(Settings::GetString("ads.max.sdkKey", "default"), "default");
    EXPECT_DOUBLE_EQ(Settings::GetDouble("remoteConfig.fetchDelay", 1.5), 1.5);
    // Two lookups have been made by now, yet the broken file is reported once.
    ASSERT_EQ(ErrorLines(), 1);
    EXPECT_NE(ctx.log().lines()[0].text.find(content.File("settings.json")), std::string::npos);

    ctx.log().Clear();
    // A directory without a settings.json: a missing content file counts as an error too.
    TempDir empty;
    Paths::SetContentDir(empty.path());
    EXPECT_FALSE(Settings::GetBool("flag", false));
    EXPECT_EQ(ErrorLines(), 1);
}

TEST_F(SettingsTest, AValueOfTheWrongTypeGivesTheDefaultWithOneWarning) {
    UseContent(R"({"fill": "high", "delay": 2, "list": ["a", 3, "b"]})");
    // Asked twice on purpose; the count further down expects a single warning for the key.
    EXPECT_DOUBLE_EQ(Settings::GetDouble("fill", 0.5), 0.5);
    EXPECT_DOUBLE_EQ(Settings::GetDouble("fill", 0.5), 0.5);
    // The same number is asked for as a string and then as a flag. Both give the default, and the
    // two mismatches share one warning, so warnings go by key and not by the type asked for.
    EXPECT_EQ(Settings::GetString("delay", "x"), "x");
    EXPECT_FALSE(Settings::GetBool("delay", false));
    // Only the element of the wrong type is dropped; the strings around it stay, in order.
    EXPECT_EQ(Settings::GetStringList("list"), (std::vector<std::string>{"a", "b"}));
    EXPECT_EQ(ctx.log().Count("settings: fill is not a number"), 1);
    EXPECT_EQ(ctx.log().Count("settings: delay"), 1);
}

// The shipped file: local placeholders only, https addresses, and adverts that mostly fill.
TEST_F(SettingsTest, TheShippedSettingsAreLocalPlaceholders) {
    Settings::Reload();
    for (const char* key : {"ads.max.sdkKey", "ads.max.interstitialUnitId", "ads.max.rewardedUnitId",
                            "ads.max.bannerUnitId", "ads.max.mrecUnitId", "ads.admob.appOpenUnitId"}) {
        std::string v = Settings::GetString(key);
        // rfind from position 0 can match only at the start, so this is a prefix test, and an
        // empty value fails it.
        EXPECT_EQ(v.rfind("local-", 0), 0u) << key << " = " << v;
    }
    for (const char* key : {"ads.admob.interstitialUnitIds", "ads.admob.rewardedUnitIds",
                            "ads.admob.rewardedInterstitialUnitIds"}) {
        auto ids = Settings::GetStringList(key);
        // Without this an empty list would pass, as the loop below would have nothing to check.
        ASSERT_FALSE(ids.empty()) << key;
        for (auto& id : ids) EXPECT_EQ(id.rfind("local-", 0), 0u) << key << " = " << id;
    }
    for (const char* key : {"urls.privacyPolicy", "urls.moreGames", "urls.storeDetailsBase"})
        EXPECT_EQ(Settings::GetString(key).rfind("https://example.org/", 0), 0u) << key;
    // The shipped game fills most primary requests and every fall-back one.
    EXPECT_GE(Settings::GetDouble("ads.max.simulation.fillRate", -1), 0.5);
    // This bound alone would accept a missing key, which reads as -1; the lower bound above rules
    // that out.
    EXPECT_LT(Settings::GetDouble("ads.max.simulation.fillRate", -1), 1);
    EXPECT_EQ(Settings::GetDouble("ads.admob.simulation.fillRate", -1), 1);
    EXPECT_GT(Settings::GetDouble("ads.max.simulation.loadDelay"), 0);
    EXPECT_GT(Settings::GetDouble("remoteConfig.fetchDelay"), 0);
    std::string doc = Settings::GetString("remoteConfig.documentPath");
    EXPECT_FALSE(doc.empty());
    EXPECT_NE(doc.front(), '/');
    EXPECT_EQ(Settings::GetString("adjust.attribution.network"), "Organic");
    // A value of the wrong type among the keys read above would have logged a warning.
    EXPECT_EQ(ctx.log().lines().size(), 0u);
}

}  // namespace

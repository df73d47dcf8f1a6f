// Number and time texts: currency suffixes, compact amounts, timers, ranks,
// grouped numbers and the runtime-style float texts under them.
#include <climits>
#include <string>

#include "core/CurrencyManager.h"
#include "core/Utils.h"
#include "tests/support/TestContext.h"

namespace {

// Pins the exact text that the number and time formatters give, with tables of inputs and expected
// strings. The formatters differ in how they drop digits: suffixes and timers truncate, while
// compact amounts and fixed decimals round halves away from zero. Inputs therefore sit at unit
// changes, exact halves and the limits of their types. The last test leaves formatting and follows
// the lifetime of the `CurrencyManager` instance.
TEST(CurrencyFormat, GetSuffixKeepsThreeDigitsTruncated) {
    struct Case {
        long long num;
        const char* text;
    };
    // Three digits are kept whatever the unit: 1234 gives 1.23K, 12345 gives 12.3K and 123456
    // gives 123K. The largest `long long` still has a unit.
    const Case cases[] = {
        {0, "0"},
        {999, "999"},
        {-5, "-5"},
        {-123456, "-123456"},  // below 1000, so digits as they are
        {1000, "1.00K"},
        {1234, "1.23K"},
        {1999, "1.99K"},  // dropped, not rounded
        {12345, "12.3K"},
        {100000, "100K"},
        {123456, "123K"},
        {999999, "999K"},
        {1000000, "1.00M"},
        {1999999, "1.99M"},
        {1234567890, "1.23B"},
        {1234567890123, "1.23T"},
        {1000000000000000, "1.00Qa"},
        {1000000000000000000, "1.00Qi"},
        {LLONG_MAX, "9.22Qi"},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrencyManager::GetSuffix(c.num), c.text) << c.num;
}

TEST(CurrencyFormat, CompactAmountRoundsTheFloatQuotientHalvesAwayFromZero) {
    struct Case {
        int v;
        const char* text;
    };
    // The quotient is a float, so its stored value decides the rounding: 1250 gives exactly 1.25
    // and goes up, while 1050 falls just short of its half. Millions are the last unit, hence
    // 2147.5M.
    const Case cases[] = {
        {0, "0"},           {999, "999"},        {-5000, "-5000"},  {1000, "1.0K"},
        {1250, "1.3K"},                           // an exact half goes up (to even would give 1.2K)
        {2250, "2.3K"},     {1050, "1.0K"},       // 1.05f is just below 1.05
        {1350, "1.4K"},                           // 1.35f is just above 1.35
        {999949, "999.9K"}, {999999, "1000.0K"},  // the unit follows v, not the rounded text
        {1000000, "1.0M"},  {1260000, "1.3M"},   {1250000, "1.3M"}, {2147483647, "2147.5M"},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrencyManager::CompactAmount(c.v), c.text) << c.v;
}

TEST(CurrencyFormat, CompactGemsNeverLeaveThousands) {
    struct Case {
        int v;
        const char* text;
    };
    // The same rounding as for amounts, but a million and more stays in K, so 1260000 reads
    // 1260.0K and not 1.3M.
    const Case cases[] = {
        {999, "999"}, {1000, "1.0K"}, {1250, "1.3K"}, {1260000, "1260.0K"}, {2500000, "2500.0K"},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrencyManager::CompactGems(c.v), c.text) << c.v;
}

TEST(CurrencyFormat, TimerShowsWholeMinutesAndSeconds) {
    struct Case {
        float r;
        const char* text;
    };
    // Minutes never roll over into hours: 6000 s reads 100:00. Fractions are cut, so 125.5 s is 2
    // minutes and 5 seconds.
    const Case cases[] = {
        {0, "00:00"},      {0.5f, "00:00"}, {59.99f, "00:59"}, {60, "01:00"},
        {125.5f, "02:05"}, {600, "10:00"},  {6000, "100:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(CurrencyManager::TimerFormat(c.r), c.text) << c.r;
}

TEST(TextFormat, FormatSecondsTruncatesHundredths) {
    struct Case {
        float elapsed;
        const char* text;
    };
    // Even 0.999 s still reads 00:00, because a second counts once it is complete.
    const Case cases[] = {
        {0, "00:00"},     {0.999f, "00:00"}, {59.99f, "00:59"},
        {65.5f, "01:05"}, {3600, "60:00"},   {6000, "100:00"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::FormatSeconds(c.elapsed), c.text) << c.elapsed;
}

TEST(TextFormat, NbToPos) {
    struct Case {
        int nb;
        const char* text;
    };
    // The ending depends on the whole number and not on its last digit: 1, 2 and 3 have their own,
    // and zero gets none.
    const Case cases[] = {{0, "0"},     {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},
                          {11, "11th"}, {12, "12th"}, {21, "21th"}, {22, "22th"}, {-1, "-1th"}};
    for (const Case& c : cases) EXPECT_EQ(Utils::NbToPos(c.nb), c.text) << c.nb;
}

TEST(TextFormat, FormatSpaceNumberGroupsThousands) {
    struct Case {
        int number;
        const char* text;
    };
    // Groups are counted from the right and the sign stays outside them. The magnitude of
    // `INT_MIN` does not fit an int, so it cannot simply be negated first.
    const Case cases[] = {{0, "0"},
                          {999, "999"},
                          {1000, "1 000"},
                          {100000, "100 000"},
                          {1234567, "1 234 567"},
                          {-1234, "-1 234"},
                          {INT_MIN, "-2 147 483 648"}};
    for (const Case& c : cases) EXPECT_EQ(Utils::FormatSpaceNumber(c.number), c.text) << c.number;
}

TEST(TextFormat, FloatToTextIsShortestRoundTrip) {
    struct Case {
        float value;
        const char* text;
    };
    // The text has just enough digits to read back as the same float. 123456789 is stored as
    // 123456792, and eight digits identify it, which gives 123456790. Exponents start at 1E+09 and
    // below 0.0001.
    const Case cases[] = {
        {0.0f, "0"},
        {-0.0f, "-0"},
        {1.5f, "1.5"},
        {-2.5f, "-2.5"},
        {0.1f, "0.1"},
        {1.0f / 3.0f, "0.33333334"},
        {100.0f, "100"},
        {16777216.0f, "16777216"},
        {123456789.0f, "123456790"},
        {1e8f, "100000000"},
        {1e9f, "1E+09"},
        {0.0001f, "0.0001"},
        {0.00001f, "1E-05"},
        {0.0000125f, "1.25E-05"},
        {3.4028235e38f, "3.4028235E+38"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::FloatToText(c.value), c.text) << c.text;
}

TEST(TextFormat, FormatFixedRoundsTheExactValueHalvesAwayFromZero) {
    struct Case {
        float value;
        int decimals;
        const char* text;
    };
    // The exact binary value decides: 1.25f is a true half and goes up, 1.05f lies just below its
    // half, and 0.05f just above.
    const Case cases[] = {
        {1.25f, 1, "1.3"},
        {-1.25f, 1, "-1.3"},
        {2.5f, 0, "3"},
        {0.5f, 0, "1"},
        {0.125f, 2, "0.13"},
        {1.05f, 1, "1.0"},
        {0.05f, 1, "0.1"},
        {7.0f, 2, "7.00"},
        {0.001f, 1, "0.0"},
        {73.4f, 0, "73"},
        {1234567.0f, 1, "1234567.0"},
    };
    for (const Case& c : cases) EXPECT_EQ(Utils::FormatFixed(c.value, c.decimals), c.text) << c.text;
}

// The width counts digits without the sign and is a minimum, so longer numbers are not cut.
TEST(TextFormat, FormatIntPadsAfterTheSign) {
    EXPECT_EQ(Utils::FormatInt(5, 2), "05");
    EXPECT_EQ(Utils::FormatInt(123, 2), "123");
    EXPECT_EQ(Utils::FormatInt(-5, 2), "-05");
    EXPECT_EQ(Utils::FormatInt(LLONG_MIN, 2), "-9223372036854775808");
}

class CurrencyManagerTest : public EngineTest {};

TEST_F(CurrencyManagerTest, InstanceIsTheCreatedComponentUntilItGoes) {
    EXPECT_EQ(CurrencyManager::instance.get(), nullptr);
    GameObject* go = ctx.Create("Currency");
    auto* cm = go->AddComponent<CurrencyManager>();
    EXPECT_EQ(CurrencyManager::instance.get(), cm);
    Object::Destroy(go);
    // `Destroy` takes effect at the end of a frame, so the instance is checked after one has
    // passed.
    ctx.Frames(1);
    EXPECT_EQ(CurrencyManager::instance.get(), nullptr);
}

}  // namespace

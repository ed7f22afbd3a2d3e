// The status texts and their number formats, as tables.
#include <gtest/gtest.h>

#include <limits>

#include "app/StatusText.h"
#include "support/CommaLocale.h"
#include "support/Require.h"

using Qen::StatusText;

// Three significant digits with no exponent: 12.345 gives 12.3, and 1234.5 gives 1230. Rounding
// can carry over, so 99.95 gives 100 and 0.9996 gives 1. Tiny values keep their leading zeros, so
// 1.23456e-6 gives 0.00000123.
TEST(StatusText, MillisecondsKeepThreeDigitsWithoutExponentOrTrailingZeros)
{
    const struct {
        double ms;
        const char* text;
    } cases[] = {
        {1.0, "1"},          {1.5, "1.5"},        {0.999, "0.999"},  {0.9996, "1"},     {12.345, "12.3"},
        {123.45, "123"},     {1234.5, "1230"},    {999.6, "1000"},   {0.0012345, "0.00123"},
        {0.00100, "0.001"},  {2.0004, "2"},       {0.25, "0.25"},    {100.0, "100"},    {99.95, "100"},
        {1e7, "10000000"},   {1.23456e-6, "0.00000123"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusText::milliseconds(c.ms), c.text) << c.ms;
}

// The input is in seconds, so 0.001 shows as 1 ms. Zero, negative, NaN and infinite durations keep
// the label but leave the number empty.
TEST(StatusText, HapticsTimeShowsMillisecondsOnlyForAPositiveDuration)
{
    EXPECT_EQ(StatusText::hapticsTime(0.001), "Haptics Frame Time (ms): 1");
    EXPECT_EQ(StatusText::hapticsTime(0.0012345), "Haptics Frame Time (ms): 1.23");
    EXPECT_EQ(StatusText::hapticsTime(0.0), "Haptics Frame Time (ms): ");
    EXPECT_EQ(StatusText::hapticsTime(-0.5), "Haptics Frame Time (ms): ");
    EXPECT_EQ(StatusText::hapticsTime(std::numeric_limits<double>::quiet_NaN()), "Haptics Frame Time (ms): ");
    EXPECT_EQ(StatusText::hapticsTime(std::numeric_limits<double>::infinity()), "Haptics Frame Time (ms): ");
}

TEST(StatusText, NumbersIgnoreACommaLocale)
{
    // A process locale with a decimal comma must not reach the labels.
    const auto comma = commalocale::find();
    if (!comma)
        TESSOMAR_UNAVAILABLE(commalocale::kSkipReason);
    // The three checks run while the Scope is alive, so they are made under the comma locale.
    commalocale::Scope scope(*comma);
    EXPECT_EQ(StatusText::milliseconds(1.25), "1.25");
    EXPECT_EQ(StatusText::hapticsTime(0.00075), "Haptics Frame Time (ms): 0.75");
    EXPECT_EQ(StatusText::graphicsRate(1234), "Graphics Frame Rate (Hz):  1234");
}

// The rate is 1/seconds, truncated and held between 1 and maxRate. For example, 0.003 s gives
// 333.33, which becomes 333. NaN and non-positive times give maxRate, and infinity gives 1.
TEST(StatusText, FrameRateIsAlwaysAFiniteWholeNumberOfAtLeastOne)
{
    const struct {
        float seconds;
        int rate;
    } cases[] = {
        {0.0125f, 80},  // 1 / 0.0125
        {0.01f, 100},
        {0.003f, 333},  // truncated toward zero
        {1.0f, 1},
        {1.5f, 1},      // a frame over a second: 0 would be an unusable rate for the view
        {60.0f, 1},
        {0.0f, StatusText::maxRate},     // no measurable time
        {-0.01f, StatusText::maxRate},   // a counter that went backwards
        {1e-9f, StatusText::maxRate},
        {std::numeric_limits<float>::quiet_NaN(), StatusText::maxRate},
        {std::numeric_limits<float>::infinity(), 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusText::frameRate(c.seconds), c.rate) << c.seconds;
}

// Integers are printed as they are, without thousands separators, even at 1234567.
TEST(StatusText, GraphicsRateHasTwoBlanksAfterTheColon)
{
    EXPECT_EQ(StatusText::graphicsRate(80), "Graphics Frame Rate (Hz):  80");
    EXPECT_EQ(StatusText::graphicsRate(1234567), "Graphics Frame Rate (Hz):  1234567");
}

// Empty parts are left out, so no leading, trailing or doubled line breaks appear.
TEST(StatusText, ContactTextJoinsTheNonEmptyPartsByLineBreaks)
{
    const struct {
        const char *a, *b, *c, *text;
    } cases[] = {
        {"", "", "", ""},
        {"A", "", "", "A"},
        {"", "B", "", "B"},
        {"", "", "C", "C"},
        {"A", "", "C", "A\nC"},
        {"A", "B", "", "A\nB"},
        {"A", "B", "C", "A\nB\nC"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(StatusText::contact(c.a, c.b, c.c), c.text) << c.a << "|" << c.b << "|" << c.c;
}

// The counters arrive as text and pass through unchanged, leading zeros included.
TEST(StatusText, CounterAndCaptureTexts)
{
    EXPECT_EQ(StatusText::sampleCount("0042"), "No. of Samples: 0042");
    EXPECT_EQ(StatusText::captureWidth("1280"), "Capture Width: 1280");
    EXPECT_EQ(StatusText::captureHeight("0360"), "Capture Height: 0360");
}
